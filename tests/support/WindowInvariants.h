// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What must hold of the main window between any two things a student does, whatever was
// done before: the fields hold binary digits, the panel is locked exactly during a data
// run, the pause button, its caption and the clock agree, and no run draws past its end.
#include "support/RunDriver.h"
#include "ui/windows/BinaryText.h"

#include <QStringList>
#include <algorithm>

// Compares the main window's controls with its BusState and returns one sentence for each rule
// found broken. Broken() works out once whether a data run is going on, then hands that answer to
// the checks, so they judge the same moment. Most checks look at the present state alone;
// CheckSameRun compares it with a snapshot left by the previous call, so it sees only what changed
// between two calls. An event filter on Button1 counts the ends of runs, which lets that
// comparison tell a new run from a restarted one. The window is held by reference and must outlive
// this object.
class WindowInvariants : public QObject {
public:
    explicit WindowInvariants(TForm1& window) : w_(window) { w_.Button1->installEventFilter(this); }
    ~WindowInvariants() override { w_.Button1->removeEventFilter(this); }

    // How many data runs have ended so far.
    long DataRunsEnded() const { return unlocks_; }

    // Every rule broken now, in words; empty when all hold.
    QStringList Broken() {
        QStringList broken;
        CheckFields(broken);
        const BusState& s = w_.State;
        const bool dataRun = run::DataRunGoingOn(s);
        CheckPanel(broken, dataRun);
        CheckPauseAndStep(broken, dataRun);
        CheckClock(broken, dataRun);
        CheckTraces(broken);
        // This check overwrites the snapshot, which is why Broken() is not const: each call
        // becomes the reference for the next.
        CheckSameRun(broken, dataRun);
        if (w_.size() != QSize(779, 691)) {
            broken
                << QStringLiteral("the window measures %1 x %2").arg(w_.width()).arg(w_.height());
        }
        // A depth of 1 is a tick running by itself; 2 means that one was entered before the
        // previous one had returned.
        if (w_.Engine().MaxTickDepth() > 1) {
            broken << "a clock tick ran inside another";
        }
        return broken;
    }

protected:
    // Every unlocking of the panel ends a data run: seen apart from the window's own state.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends EnabledChange once the state has changed, so isEnabled() already gives the new
        // one and locking is not counted. The cast holds because the filter is installed on
        // Button1 alone.
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled()) {
            ++unlocks_;
        }
        // Returning false lets the button handle the event as usual; the filter only watches.
        return false;
    }

private:
    void CheckFields(QStringList& broken) const {
        const struct {
            const char* name;
            QLineEdit* field;
            int maxLength;
        } fields[] = {{"octet", w_.octet, 8},
                      {"adresse", w_.adresse, 7},
                      {"donnee_ecrite", w_.donnee_ecrite, 8},
                      {"adresse_ecrite", w_.adresse_ecrite, 7},
                      {"donnee_a_lire", w_.donnee_a_lire, 8},
                      {"adresse_a_lire", w_.adresse_a_lire, 7}};
        for (const auto& f : fields) {
            if (!IsBinaryText(f.field->text(), f.maxLength)) {
                broken << QStringLiteral("field %1 holds \"%2\"").arg(f.name, f.field->text());
            }
        }
    }

    void CheckPanel(QStringList& broken, bool dataRun) const {
        // Disabling a group box disables the controls inside it, so the four boxes stand for their
        // contents.
        const QWidget* panel[] = {w_.GroupBox3, w_.GroupBox4, w_.GroupBox5,
                                  w_.GroupBox6, w_.Button1,   w_.Button3,
                                  w_.button7,   w_.Button8,   w_.Button9};
        for (const QWidget* control : panel) {
            // One comparison catches both faults: a control enabled during a data run, and one
            // disabled outside it.
            if (control->isEnabled() == dataRun) {
                broken << QStringLiteral("\"%1\" is %2 %3 a data run")
                              .arg(Caption(control), control->isEnabled() ? "enabled" : "disabled",
                                   dataRun ? "during" : "outside");
            }
        }
    }

    void CheckPauseAndStep(QStringList& broken, bool dataRun) const {
        const bool down = w_.pause->isChecked();
        const QString caption = w_.pause->text();
        if (caption != (down ? "Continuer" : "Pause")) {
            broken << QStringLiteral("pause is %1 and reads \"%2\"")
                          .arg(down ? "down" : "up", caption);
        }
        // Only this direction is a rule here: with pause up the clock may well be off, as when
        // nothing runs. CheckClock deals with a data run whose clock has stopped.
        if (down && w_.Timer_SCL->isActive()) {
            broken << "pause is down while the clock runs";
        }
        if (w_.pas_a_pas->isEnabled() == dataRun) {
            broken << QStringLiteral("the \"Pas à pas\" box is %1 %2 a data run")
                          .arg(dataRun ? "enabled" : "disabled", dataRun ? "during" : "outside");
        }
        const bool stepping = w_.pas_a_pas->isChecked();
        // The step button is enabled in one case of four: a data run going on with the box
        // checked.
        if (w_.pas_pas->isEnabled() != (dataRun && stepping)) {
            broken << QStringLiteral("the \"Pas à pas\" button is %1")
                          .arg(w_.pas_pas->isEnabled() ? "enabled" : "disabled");
        }
        // Within a data run pause and stepping exclude each other, so exactly one of pause and the
        // step button is enabled. Outside a run nothing is asked of pause.
        if (dataRun && w_.pause->isEnabled() == stepping) {
            broken << QStringLiteral("pause is %1 in a %2 run")
                          .arg(stepping ? "enabled" : "disabled", stepping ? "step" : "normal");
        }
    }

    void CheckClock(QStringList& broken, bool dataRun) const {
        const BusState& s = w_.State;
        const bool clock = w_.Timer_SCL->isActive();
        // Tick may equal EndTick, the resting place of a finished run; the next check then
        // requires the clock to be off there.
        if (s.Tick < 0 || s.Tick > run::EndTick(s.BitCount)) {
            broken << QStringLiteral("Tick %1 is past the end of a run of %2 slots")
                          .arg(s.Tick)
                          .arg(s.BitCount);
        }
        if (clock && s.Tick >= run::EndTick(s.BitCount)) {
            broken
                << QStringLiteral("the clock runs after the end of the run (Tick %1)").arg(s.Tick);
        }
        if (!dataRun || clock) {
            return;
        }
        // A data run whose clock is off is paused, or held at a step point.
        const bool paused = !w_.pas_a_pas->isChecked() && w_.pause->isChecked();
        // The tick last played is Tick - 1, as in CheckTraces, so that is the one that has to be a
        // step point.
        const bool held = w_.pas_a_pas->isChecked() && run::IsStepPoint(s.Tick - 1);
        if (!paused && !held) {
            broken << QStringLiteral("the clock of a data run is off at Tick %1, "
                                     "neither paused nor at a step point")
                          .arg(s.Tick);
        }
    }

    void CheckTraces(QStringList& broken) const {
        const BusState& s = w_.State;
        // No point may lie beyond the last tick played, nor beyond the run's last sample. With
        // Tick 0 the limit is at most -1, so even a point at x = 0 is reported.
        const double limit = std::min(run::LastSample(s.BitCount), s.Tick - 1);
        for (const TGraphXY* chart : {w_.SCL, w_.SDAM, w_.SDAE, w_.SDAR}) {
            for (const TTracePoint& p : chart->Traces(0)->Points) {
                if (p.X > limit) {
                    broken << QStringLiteral(
                                  "a trace holds x = %1 with Tick %2 in a run of %3 slots")
                                  .arg(p.X)
                                  .arg(s.Tick)
                                  .arg(s.BitCount);
                    // One report per chart is enough; the loop goes on with the next chart.
                    break;
                }
            }
        }
    }

    // A data run goes on undisturbed until its end unlocks the panel: nothing restarts it,
    // reloads it or changes its mode.
    void CheckSameRun(QStringList& broken, bool dataRun) {
        const BusState& s = w_.State;
        // Unlocks must be unchanged too: if a run ends at Tick 40 and another is at Tick 3 by the
        // next call, both calls see a data run, but the count has risen and the drop in Tick is
        // legitimate.
        if (inDataRun_ && dataRun && unlocks_ == lastUnlocks_) {
            // Tick may stand still, as in a paused run, but not go back.
            if (s.Tick < lastTick_ || s.Bits != lastBits_ || s.Mode != lastMode_ ||
                s.BitCount != lastBitCount_) {
                broken << "a data run was restarted or reloaded before its end";
            }
            if (w_.pas_a_pas->isChecked() != lastStepping_) {
                broken << "\"Pas à pas\" changed during a data run";
            }
        }
        // Stored even after a report, so a restart is reported once and the new state is then
        // taken as the reference.
        inDataRun_ = dataRun;
        lastUnlocks_ = unlocks_;
        lastTick_ = s.Tick;
        lastBits_ = s.Bits;
        lastMode_ = s.Mode;
        lastBitCount_ = s.BitCount;
        lastStepping_ = w_.pas_a_pas->isChecked();
    }

    static QString Caption(const QWidget* control) {
        if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
            return box->title().trimmed();
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            return button->text();
        }
        return control->objectName();
    }

    TForm1& w_;
    long unlocks_ = 0;
    long lastUnlocks_ = 0;
    bool inDataRun_ = false;
    int lastTick_ = 0;
    std::array<std::int32_t, BusState::BitSlots> lastBits_{};
    TMode lastMode_ = ModeIdle;
    // The initial values of the snapshot are not compared with anything, since inDataRun_ starts
    // false.
    int lastBitCount_ = -1;
    bool lastStepping_ = false;
};
