// SPDX-License-Identifier: GPL-3.0-or-later
// A long random use of the real windows, as a class of students would give them: every
// action drawn at random, the window's invariants checked after each one, and every run
// brought to its end from time to time. The seed is printed at the start;
// TRAMELINE_SOAK_SEED replays a run and TRAMELINE_SOAK_ACTIONS sets its length. A replay
// is exact while the test delivers the ticks; where it lets the real timer run, what
// follows depends on timing as well.
#include "support/MainWindowFixture.h"
#include "support/RandomStudent.h"
#include "support/WindowInvariants.h"

#include <cstdio>
#include <deque>
#include <random>

namespace {

std::uint64_t SoakSeed() {
    bool ok = false;
    const qulonglong seed = qEnvironmentVariable("TRAMELINE_SOAK_SEED").toULongLong(&ok);
    return ok ? seed : std::random_device{}();
}

int SoakActions() {
    bool ok = false;
    const int actions = qEnvironmentVariableIntValue("TRAMELINE_SOAK_ACTIONS", &ok);
    return ok && actions > 0 ? actions : 5000;
}

std::string Describe(const TForm1& w) {
    const BusState& s = w.State;
    return "BitCount " + std::to_string(s.BitCount) + ", Tick " + std::to_string(s.Tick) +
           ", clock " + (w.Timer_SCL->isActive() ? "on" : "off") + ", pause " +
           (w.pause->isEnabled() ? "enabled " : "disabled ") +
           (w.pause->isChecked() ? "down" : "up") + ", Pas a pas box " +
           (w.pas_a_pas->isChecked() ? "ticked" : "unticked") + ", panel " +
           (w.Button1->isEnabled() ? "unlocked" : "locked");
}

class Soak : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        seed = SoakSeed();
        student = std::make_unique<RandomStudent>(*main, *settings, *about, seed);
        // The message box is modal: while it is up the timers go on, clicks do not.
        SetMessageSink([this](const QString&) {
            ++messagesShown;
            student->ShowingMessage();
        });
        ShowMain();
        student->SetRealClock(false);
    }

    void TearDown() override {
        student.reset();
        MainWindowTest::TearDown();
    }

    std::uint64_t seed = 0;
    int messagesShown = 0;
    std::unique_ptr<RandomStudent> student;
};

} // namespace

TEST_F(Soak, TheWindowsHoldWhateverIsDoneInWhateverOrder) {
    const int actions = SoakActions();
    std::printf("soak seed %llu, %d actions (replay with TRAMELINE_SOAK_SEED=%llu)\n",
                static_cast<unsigned long long>(seed), actions,
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));

    WindowInvariants invariants(*main);
    std::deque<QString> recent;
    int nextFinish = 50 + student->Below(250);
    int nextClockKind = 100 + student->Below(400);
    int runsFinished = 0;
    for (int action = 0; action < actions; ++action) {
        if (action == nextClockKind) {
            // Mostly ticks delivered by the test; now and then the real timer.
            student->SetRealClock(student->Below(4) == 0);
            nextClockKind += 100 + student->Below(400);
        }
        recent.push_back(student->Act());
        if (recent.size() > 25) {
            recent.pop_front();
        }
        QStringList broken = invariants.Broken();
        if (broken.isEmpty() && (action == nextFinish || action == actions - 1)) {
            recent.push_back("bring the run to its end");
            const std::string why = run::FinishRun(*main);
            if (!why.empty()) {
                broken << QString::fromStdString(why);
            }
            broken << invariants.Broken();
            ++runsFinished;
            nextFinish += 50 + student->Below(250);
        }
        if (!broken.isEmpty()) {
            QString log;
            for (const QString& done : recent) {
                log += "\n  " + done;
            }
            FAIL() << "seed " << seed << ", action " << action << ": "
                   << broken.join("; ").toStdString() << "\nnow: " << Describe(*main)
                   << "\nlast actions:" << log.toStdString();
        }
    }
    std::printf("soak done: %d actions, %ld data runs ended, %d runs brought to their end, "
                "%d messages\n",
                actions, invariants.DataRunsEnded(), runsFinished, messagesShown);
}
