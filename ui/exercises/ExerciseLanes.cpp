// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exercises/ExerciseLanes.h"

#include "ui/exercises/ExerciseLaneKinds.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr Lane SdaLanes[] = {Lane::SdaMaster, Lane::SdaSlave, Lane::SdaResult};

const QColor BlankColor(236, 236, 236);
const QColor LevelColor(0, 70, 200);
const QColor HighlightColor(255, 190, 0, 80);
constexpr int LevelWidth = 3;

} // namespace

ExerciseLanes::ExerciseLanes(QWidget* parent) : SignalLanes(parent) {
    // SlotClicked carries only the slot; the height comes from clickY_, which mouseReleaseEvent
    // stores beforehand.
    connect(this, &SignalLanes::SlotClicked, this,
            [this](int slot) { emit SlotClickedAt(slot, clickY_); });
}

// Resets everything the previous exercise left: lanes shown, blanks, levels, solution and
// highlight. The content is adjusted while still a local copy, then moved into the base class once
// the lanes and captions are settled.
void ExerciseLanes::SetExercise(const exercises::Exercise& exercise) {
    const exercises::View& view = exercise.Drawing;
    LaneContent content = LaneContentOf(exercise.Played);
    // The lines as the exercise has them: a timing mistake is in them, not in the timeline.
    content.SetTrace(exercise.Lines);
    if (view.SlotCaptions == exercises::Captions::Names) {
        for (LaneSlot& slot : content.Slots) {
            slot.Value = -1;
        }
    }
    auto named = [&view](exercises::Lane lane) {
        return std::find(view.Lanes.begin(), view.Lanes.end(), lane) != view.Lanes.end();
    };
    // Hiding every lane first removes those that only the previous exercise named.
    for (int i = 0; i < LaneCount; ++i) {
        SetLaneHidden(static_cast<Lane>(i), true);
    }
    for (exercises::Lane lane : view.Lanes) {
        SetLaneHidden(LaneFor(lane), false);
    }
    // The master's side of SCL goes with the slave's.
    SetLaneHidden(Lane::SclMaster, !named(exercises::Lane::SclSlave));
    // Overrides the loop above: a view that names Data still gets no Data lane when its captions
    // are None.
    SetLaneHidden(Lane::Data,
                  view.SlotCaptions == exercises::Captions::None || !named(exercises::Lane::Data));
    SetLabelsOnceClockRises(view.SlotCaptions == exercises::Captions::AfterClock);
    SetContent(std::move(content));

    // A prediction's slots are blank because the run has not reached them yet.
    blanked_.clear();
    if (exercise.Of != exercises::Kind::Prediction) {
        blanked_.insert(view.Blanked.begin(), view.Blanked.end());
    }
    // One entry a slot, -1 meaning that no level is set. For a prediction blanked_ stays empty, so
    // SetLevel refuses every slot.
    levels_.assign(exercise.Played.Slots.size(), -1);
    revealed_ = false;
    highlighted_ = -1;
    viewport()->update();
}

// The student's levels are painted only over blanks, so revealing hides them too; levels_ keeps
// them for when the blanks return.
void ExerciseLanes::SetBlanksRevealed(bool revealed) {
    revealed_ = revealed;
    viewport()->update();
}

bool ExerciseLanes::IsBlank(int slot) const {
    return blanked_.count(slot) != 0;
}

int ExerciseLanes::LevelSet(int slot) const {
    return slot >= 0 && slot < static_cast<int>(levels_.size()) ? levels_[slot] : -1;
}

void ExerciseLanes::SetLevel(int slot, int level) {
    // A blanked number may lie past the last slot, so being blank does not by itself make it a
    // valid index.
    if (!IsBlank(slot) || slot >= static_cast<int>(levels_.size())) {
        return;
    }
    levels_[slot] = level;
    viewport()->update();
}

// A number outside the slots, such as -1, removes the highlight, since painting skips it.
void ExerciseLanes::Highlight(int slot) {
    highlighted_ = slot;
    if (slot >= 0 && slot < static_cast<int>(Content().Slots.size())) {
        // Brought into view when it is out of it.
        const LaneSlot& cell = Content().Slots[slot];
        const long long left = XOf(cell.Begin);
        const long long right = XOf(cell.End);
        if (left < 0 || right > viewport()->width()) {
            // XOf counts from the viewport's left edge, hence the current scroll is added. With
            // scroll 100, width 800 and a slot from 900 to 1000, the new scroll is 100 + 950 - 400
            // = 650, which puts the slot at 350 to 450, in the middle.
            SetScrollX(ScrollX() + (left + right) / 2 - viewport()->width() / 2);
        }
    }
    viewport()->update();
}

int ExerciseLanes::LevelAtY(int slot, int y) const {
    const std::optional<LaneBand> sda = BandOf(Lane::SdaResult);
    if (sda && y >= sda->ChartTop && y <= sda->AxisY) {
        // A click exactly on MiddleY counts as low.
        return y < sda->MiddleY ? 1 : 0;
    }
    // Repeated clicks outside the SDA lane go from none to 1, then 0, then 1 again. A hidden SDA
    // lane has no band and comes here as well.
    return LevelSet(slot) == 1 ? 0 : 1;
}

// The slot must exist: it indexes the content unchecked, and the callers test it first.
QRect ExerciseLanes::ColumnOf(int slot, int top, int bottom) const {
    const LaneSlot& cell = Content().Slots[slot];
    const long long width = viewport()->width();
    // Clamping to just outside the viewport keeps far-off positions within int while their edges
    // stay out of sight.
    const long long left = std::clamp(XOf(cell.Begin), -1LL, width + 1);
    const long long right = std::clamp(XOf(cell.End), -1LL, width + 1);
    // QRect includes both corners, hence the -1: a slot from 100 to 140 covers columns 100 to 139.
    return QRect(QPoint(static_cast<int>(left), top), QPoint(static_cast<int>(right) - 1, bottom));
}

void ExerciseLanes::paintEvent(QPaintEvent* event) {
    // The base class draws the true lines first; the blanks then cover them, so this order is what
    // hides the answer.
    SignalLanes::paintEvent(event);
    const int slotCount = static_cast<int>(Content().Slots.size());
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    if (!revealed_) {
        for (int slot : blanked_) {
            if (slot >= slotCount) {
                continue;
            }
            for (Lane lane : SdaLanes) {
                const std::optional<LaneBand> band = BandOf(lane);
                if (!band) {
                    continue;
                }
                // The line is three pixels wide: its edges at the cell's sides and its low
                // level on the axis go too, and the axis is drawn again.
                const QRect cell = ColumnOf(slot, band->ChartTop + 1, band->AxisY);
                painter.fillRect(cell.adjusted(-1, 0, 1, 0), BlankColor);
                // Under the axis, the low level's lower half would still show the answer.
                painter.fillRect(
                    QRect(cell.left() - 1, band->AxisY + 1, cell.width() + 2, LevelWidth),
                    Qt::white);
                painter.fillRect(QRect(cell.left() - 1, band->AxisY, cell.width() + 2, 1),
                                 Qt::black);
                // The master's and slave's lanes are only blanked; the question mark or the
                // student's level goes on the resulting SDA alone.
                if (lane != Lane::SdaResult) {
                    continue;
                }
                const int level = LevelSet(slot);
                if (level < 0) {
                    painter.setPen(Qt::darkGray);
                    painter.drawText(cell, Qt::AlignCenter, QStringLiteral("?"));
                } else {
                    // y is the middle row of a three-pixel line. With LowY at 80 it is 79, so the
                    // line fills rows 78 to 80 and stays out of the strip cleared below the axis.
                    const int y = level == 1 ? band->HighY : band->LowY - LevelWidth / 2;
                    painter.fillRect(
                        QRect(cell.left() + 1, y - LevelWidth / 2, cell.width() - 2, LevelWidth),
                        LevelColor);
                }
            }
        }
    }
    if (highlighted_ >= 0 && highlighted_ < slotCount) {
        // Painted last and translucent, so the lanes and blanks show through it.
        painter.fillRect(ColumnOf(highlighted_, 0, viewport()->height()), HighlightColor);
    }
}

void ExerciseLanes::SetSdaKeptInSight(bool kept) {
    sdaKept_ = kept;
    KeepSdaInSight();
}

void ExerciseLanes::KeepSdaInSight() {
    const std::optional<LaneBand> sda = BandOf(Lane::SdaResult);
    if (!sdaKept_ || !sda) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // Bands are measured in the viewport, so this is how far the axis and its margin overrun the
    // bottom: 510 in a height of 400 scrolls down by 110. The bottom is tested first, so it wins
    // over the top when the lane does not fit.
    const int below = sda->AxisY + LaneMetrics::Margin - viewport()->height();
    if (below > 0) {
        bar->setValue(bar->value() + below);
    } else if (sda->Top < 0) {
        // Top is negative here, so adding it scrolls up.
        bar->setValue(bar->value() + sda->Top);
    }
}

void ExerciseLanes::resizeEvent(QResizeEvent* event) {
    SignalLanes::resizeEvent(event);
    // A new height can push SDA out of sight, so the position is checked again after each resize.
    KeepSdaInSight();
}

void ExerciseLanes::mouseReleaseEvent(QMouseEvent* event) {
    // Must precede the base class's handling, so that a SlotClicked raised there is passed on with
    // this click's height.
    clickY_ = static_cast<int>(event->position().y());
    SignalLanes::mouseReleaseEvent(event);
}
