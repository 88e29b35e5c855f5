// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving the clock of the real main window without waiting for its timer, and the length
// of each kind of run with the window as designed (40 samples per bit slot).
#include "ui/windows/Unit1.h"

#include <QTest>
#include <string>

namespace run {

// Tick once the run of a sequence with this BitCount has ended (one past the sample whose
// tick ended it): bus idle stops in the tick of sample 11, START in that of sample 21,
// one frame in that of 421, two frames in that of 780.
inline int EndTick(int bitCount) {
    switch (bitCount) {
    case -1:
        return 12;
    case 0:
        return 22;
    case 9:
        return 422;
    default:
        return 781;
    }
}

// The largest x that a signal trace of such a run ever holds.
inline int LastSample(int bitCount) {
    switch (bitCount) {
    case -1:
        return 10;
    case 0:
        return 21;
    case 9:
        return 421;
    default:
        return 780;
    }
}

// Whether the tick that drew `sample` is a step point: the end of the START phase or the
// last sample of a whole bit slot.
inline bool IsStepPoint(int sample) {
    return sample == 29 || (sample >= 30 && (sample - 30) % 40 == 39);
}

// A data command's run has started and not yet ended.
inline bool DataRunGoingOn(const BusState& s) {
    return s.BitCount > 0 && s.Tick < EndTick(s.BitCount);
}

// Delivers up to `count` clock ticks as the timer would: only while it runs.
inline int DeliverTicks(TForm1& window, int count) {
    int delivered = 0;
    while (delivered < count && window.Timer_SCL->isActive()) {
        window.Timer_SCLTimer();
        ++delivered;
    }
    return delivered;
}

// Brings the current run to its end as a student would: releases the pause button if it
// is down, clicks "Pas à pas" at every stop and lets the clock run. A click that was still
// pending may start another run on the way (at the end of a run, the window handles what
// is pending); each run must then end within its own number of samples. Returns an empty
// text when the last one ended, else what went wrong.
inline std::string FinishRun(TForm1& window) {
    const BusState& s = window.State;
    int budget = EndTick(s.BitCount) - s.Tick + 2;
    int ticks = 0;
    int restarts = 0;
    for (;;) {
        if (window.pause->isChecked() && window.pause->isEnabled()) {
            QTest::mouseClick(window.pause, Qt::LeftButton);
        }
        if (!window.Timer_SCL->isActive() && window.pas_pas->isEnabled()) {
            QTest::mouseClick(window.pas_pas, Qt::LeftButton);
        }
        if (!window.Timer_SCL->isActive()) {
            break;
        }
        const int before = s.Tick;
        window.Timer_SCLTimer();
        if (s.Tick <= before && ++restarts <= 10) {
            ticks = 0;
            budget = EndTick(s.BitCount) - s.Tick + 2;
        }
        if (++ticks > budget) {
            return "the clock still runs after " + std::to_string(ticks) + " ticks (Tick " +
                   std::to_string(s.Tick) + ")";
        }
    }
    if (DataRunGoingOn(s)) {
        return "the run is held at Tick " + std::to_string(s.Tick) + " and nothing resumes it";
    }
    return {};
}

} // namespace run
