// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercises/Exercise.h"
#include "ui/lanes/SignalLanes.h"

#include <set>
#include <vector>

// The lanes of an exercise as its View asks: only the lanes it names, the slots' captions
// as it says (none, names only, or once a slot's clock has risen), and the SDA lanes left
// blank in the slots the student fills in. Over them, the levels the student has set in
// those slots, and the slots a remark points at.
class ExerciseLanes : public SignalLanes {
    Q_OBJECT
public:
    explicit ExerciseLanes(QWidget* parent = nullptr);

    // Lays the lanes out for the exercise, with nothing drawn yet and nothing set.
    void SetExercise(const exercises::Exercise& exercise);

    // Shows the SDA lanes of the blanked slots as they are (the solution), or blank again.
    void SetBlanksRevealed(bool revealed);
    bool BlanksRevealed() const { return revealed_; }
    bool IsBlank(int slot) const;

    // The level the student has set in a blanked slot: 0, 1, or -1 for none.
    int LevelSet(int slot) const;
    void SetLevel(int slot, int level);
    // The levels set, indexed by slot, as the completion's checker reads them.
    const std::vector<int>& LevelsSet() const { return levels_; }

    // A slot picked out by a remark or by the student's click, over every lane.
    void Highlight(int slot);
    int Highlighted() const { return highlighted_; }

    // The level a click at y sets in a blanked slot: 1 in the upper half of the SDA lane,
    // 0 in the lower half, and elsewhere the other level (1 when none is set).
    int LevelAtY(int slot, int y) const;

    // Keeps SDA on the wires in sight in a view too short for every lane (the lane a
    // completion is filled in), scrolled down as far as it needs.
    void SetSdaKeptInSight(bool kept);

signals:
    // The student clicked a slot, at this y of the viewport.
    void SlotClickedAt(int slot, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepSdaInSight();
    // The viewport's columns of a slot.
    QRect ColumnOf(int slot, int top, int bottom) const;

    std::set<int> blanked_;
    std::vector<int> levels_;
    bool revealed_ = false;
    bool sdaKept_ = false;
    int highlighted_ = -1;
    int clickY_ = 0;
};
