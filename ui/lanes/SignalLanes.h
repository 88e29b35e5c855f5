// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/lanes/LaneLayout.h"
#include "ui/lanes/LanePainter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <array>
#include <map>
#include <optional>

// The lanes of a trace in a view that scrolls and zooms, as a logic analyser's program
// shows them: the data lane with every slot named, SCL (each side of it where the slave
// stretches the clock), SDA as each device drives it and the resulting SDA, over a ruler of
// real times. At the usual zoom a clock period takes PixelsPerBit pixels, as in the main
// window; the lanes zoom (fit the transaction, fit the whole trace, Ctrl+wheel, + and −)
// and pan (scroll bar, wheel, drag). Only what the view shows is drawn, from the trace
// itself: the memory held does not depend on the trace's length.
//
// The drawing runs up to a time, the animation's clock, counted in samples: SamplesPerBit to
// a clock period, as the main window's clock draws its runs. While it runs the view follows
// the drawing, unless the user has scrolled away from it.
class SignalLanes : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int SamplesPerBit = LaneContent::SamplesPerPeriod;
    static constexpr int PixelsPerBit = 56;

    explicit SignalLanes(QWidget* parent = nullptr);
    ~SignalLanes() override;

    // Shows the content from its start at the zoom in use, with nothing drawn yet.
    void SetContent(LaneContent content);
    const LaneContent& Content() const { return content_; }

    // The whole trace lasts this many samples.
    long Samples() const { return samples_; }
    // Samples drawn so far, -1 before the first.
    long Drawn() const { return drawn_; }
    // Draws on up to sample (the animation's step).
    void DrawTo(long sample);
    void DrawWhole();
    // Rubs everything out, ready to draw from the first sample again.
    void Clear();
    // The sample at which the slot ends (its last sample, rounded up).
    long SlotEndSample(int slot) const;
    // The time of a sample (ns), and the time the drawing has reached.
    bus::Time TimeOfSample(long sample) const;
    bus::Time DrawnTime() const;

    bool Shows(Lane lane) const { return shown_[static_cast<int>(lane)]; }
    // A lane hidden stays hidden whatever is shown, until shown again.
    void SetLaneHidden(Lane lane, bool hidden);
    // A slot's name and value show once its clock has risen (a student predicting it must
    // not read it beforehand) rather than as soon as it begins.
    void SetLabelsOnceClockRises(bool once);
    bool LabelsOnceClockRises() const { return labelsOnceClockRises_; }

    // The time under x (the viewport's), and the slot there, or -1; a click there emits
    // SlotClicked.
    bus::Time TimeAtX(int x) const;
    int SlotAtX(int x) const;
    // Colours a slot's cell of the data lane, or takes its colour away.
    void MarkSlot(int slot, TColor color);
    void UnmarkSlot(int slot);
    void ClearMarks();

    // Where a lane stands in the viewport (its name band, its chart and the rows of its
    // levels), none when it is not shown; the lane at a viewport's y; the viewport's x of a
    // time.
    std::optional<LaneBand> BandOf(Lane lane) const;
    std::optional<Lane> LaneAtY(int y) const;
    long long XOf(bus::Time t) const;

    // Zoom: pixels to a clock period (PixelsPerBit at the usual zoom), keeping the time under
    // the viewport's anchorX where it is.
    double PixelsPerPeriod() const { return pixelsPerPeriod_; }
    void SetPixelsPerPeriod(double pixels, int anchorX);
    void ZoomIn();
    void ZoomOut();
    void ZoomNormal();
    // The transaction shown (the content's focus), or the whole trace, in the view's width.
    void FitTransaction();
    void FitTrace();
    // Pan: pixels scrolled from the drawing's left edge.
    long long ScrollX() const { return scroll_; }
    void SetScrollX(long long x);
    // Whether the view keeps the drawing in sight as it runs.
    bool Following() const { return following_; }

signals:
    void SlotClicked(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AddZoomActions();
    void Relayout();
    void UpdateScrollBars();
    // The scroll position, kept within the drawing, and the bars after it.
    void ScrollTo(long long x, bool byUser);
    void FollowDrawing();
    void ZoomBy(double factor, int anchorX);
    // Where zooming keys hold the view: the drawing's head while it is followed in sight,
    // else the view's middle.
    int ZoomAnchor() const;
    double PixelsPerNs() const;
    long long DrawingWidth() const;
    bus::Time End() const;
    LaneScene SceneFor(const QRect& area) const;
    // Asks for a repaint of the lanes between two times (the strip the drawing went over).
    void UpdateBetween(bus::Time from, bus::Time to);
    // Draws what a step of the drawing adds on the view's bitmap and shows it, where it can
    // (at 1x); false where the view must draw that part anew.
    bool DrawStep(bus::Time from, std::size_t firstRevealed);
    // The whole view to be drawn anew (scrolled, zoomed, changed).
    void Invalidate();

    LaneContent content_;
    std::array<bool, LaneCount> hidden_{};
    std::array<bool, LaneCount> shown_{};
    LaneLayout layout_;
    bool labelsOnceClockRises_ = false;
    std::map<int, TColor> marks_;

    long samples_ = 0;
    long drawn_ = -1;
    // The first slot whose labels are not shown yet.
    std::size_t revealed_ = 0;

    double pixelsPerPeriod_ = PixelsPerBit;
    long long scroll_ = 0;
    int scrollTop_ = 0;
    // The horizontal bar counts in steps of this many pixels: a drawing wider than an int
    // still scrolls from end to end.
    long long barUnit_ = 1;
    bool settingBars_ = false;
    bool following_ = true;

    // A drag in progress: where it started and the scroll positions then.
    bool dragging_ = false;
    bool dragged_ = false;
    QPoint dragFrom_;
    long long dragScroll_ = 0;
    int dragTop_ = 0;

    RulerTicks ticks_;
    // The view's own bitmap at 1x, as large as the viewport, and what of it must be drawn
    // anew from the scene before it is shown.
    QImage view_;
    QRegion stale_;
};
