// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/SignalLanes.h"

#include "graphxy/RasterSurface.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using LaneMetrics::Margin;

// How far the zoom goes in from the usual one, and the step of a key or a wheel's notch.
constexpr double DeepestZoom = 64;
constexpr double ZoomStep = 1.5;
// What a line, a tick or a text reaches beside the x it is drawn at.
constexpr int Reach = 8;

} // namespace

SignalLanes::SignalLanes(QWidget* parent) : QAbstractScrollArea(parent) {
    // Qt no longer erases the viewport before a paint, so paintEvent has to cover every pixel of
    // the area it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    AddZoomActions();
    // Empty content still goes through the whole path, so that the layout, the ticks and the
    // scroll bars agree with each other before the first paint.
    SetContent(LaneContent());
}

SignalLanes::~SignalLanes() = default;

void SignalLanes::AddZoomActions() {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    struct ZoomAction {
        const char* Text;
        QList<QKeySequence> Keys;
        QKeySequence WindowKey; // from anywhere in the window
        void (SignalLanes::*Handler)();
    };
    const ZoomAction actions[] = {
        {"Zoom avant", {Qt::Key_Plus, Qt::Key_Equal}, QKeySequence::ZoomIn, &SignalLanes::ZoomIn},
        {"Zoom arrière", {Qt::Key_Minus}, QKeySequence::ZoomOut, &SignalLanes::ZoomOut},
        {"Zoom normal (un bit sur 56 pixels)",
         {Qt::Key_0},
         QKeySequence(Qt::CTRL | Qt::Key_0),
         &SignalLanes::ZoomNormal},
        {"Ajuster à la transaction", {Qt::Key_F}, {}, &SignalLanes::FitTransaction},
        {"Ajuster à toute la trace", {Qt::SHIFT | Qt::Key_F}, {}, &SignalLanes::FitTrace},
    };
    for (const ZoomAction& a : actions) {
        auto* action = new QAction(QString::fromUtf8(a.Text), this);
        // Plain keys such as + or 0 act only while the lanes have the focus; elsewhere in the
        // window they can still be typed.
        action->setShortcuts(a.Keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, a.Handler);
        addAction(action);
        if (!a.WindowKey.isEmpty()) {
            auto* shortcut = new QShortcut(a.WindowKey, this);
            connect(shortcut, &QShortcut::activated, this, a.Handler);
        }
    }
    // With the ActionsContextMenu policy the widget's actions are its context menu, in the order
    // added: whatever is added later comes below this line.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
}

// The order matters: the period and the samples are set before Relayout, which measures the
// drawing with them, and the scroll comes last because its limit depends on that measure. The zoom
// in use is kept.
void SignalLanes::SetContent(LaneContent content) {
    content_ = std::move(content);
    // PixelsPerNs divides by the period, so it is held at 1 ns or more.
    content_.Period = std::max<bus::Time>(content_.Period, 1);
    samples_ = content_.Samples();
    // Marks are keyed by slot index and would colour unrelated slots of the new content.
    marks_.clear();
    Relayout();
    Clear();
    ScrollTo(0, false);
}

// hidden_ is what was asked for, shown_ what LanesOf makes of it with this content. The bars come
// after the layout, whose height sets the vertical range.
void SignalLanes::Relayout() {
    shown_ = LanesOf(content_, hidden_);
    layout_ = LayOut(shown_);
    UpdateScrollBars();
    Invalidate();
}

void SignalLanes::SetLaneHidden(Lane lane, bool hidden) {
    hidden_[static_cast<int>(lane)] = hidden;
    Relayout();
}

// Counts the revealed slots again from the first, since a change of rule can take labels away as
// well as add some. The count stops at the first slot not yet revealed, so the slots before
// revealed_ are the ones that show their labels.
void SignalLanes::SetLabelsOnceClockRises(bool once) {
    labelsOnceClockRises_ = once;
    revealed_ = 0;
    while (revealed_ < content_.Slots.size() &&
           Revealed(content_.Slots[revealed_], DrawnTime(), labelsOnceClockRises_)) {
        ++revealed_;
    }
    Invalidate();
}

bus::Time SignalLanes::End() const {
    return content_.DrawingEnd();
}

// A margin on either side of the trace: ten periods at the usual zoom take 560 pixels and the two
// margins.
long long SignalLanes::DrawingWidth() const {
    return 2 * Margin +
           std::llround(static_cast<double>(End() - content_.Trace().Begin) * PixelsPerNs());
}

bus::Time SignalLanes::TimeOfSample(long sample) const {
    return content_.TimeOfSample(sample);
}

// Before the first sample this is the least time there is, so that nothing counts as reached. It
// cannot be turned into an x: callers that need a position test drawn_ first.
bus::Time SignalLanes::DrawnTime() const {
    return drawn_ < 0 ? std::numeric_limits<bus::Time>::min() : TimeOfSample(drawn_);
}

// An index outside the slots, -1 included, stands for the whole trace. The result is kept within
// samples_, the furthest DrawTo goes.
long SignalLanes::SlotEndSample(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(content_.Slots.size())) {
        return samples_;
    }
    return std::min(samples_, content_.SampleAtOrAfter(content_.Slots[slot].End));
}

// Counted from the viewport's left edge with the scroll taken off: negative for a time scrolled
// out to the left, and possibly beyond an int, so compare or clamp it before narrowing.
long long SignalLanes::XOf(bus::Time t) const {
    return SceneFor(QRect()).Scale.XOf(t);
}

// The scene points at content_, layout_ and marks_ rather than copying them, so it must not
// outlive a change to them. Its layout ignores the vertical scroll: whoever paints puts a moved
// one in its place.
LaneScene SignalLanes::SceneFor(const QRect& area) const {
    LaneScene scene;
    scene.Content = &content_;
    scene.Layout = &layout_;
    scene.Scale = {content_.Trace().Begin, PixelsPerNs(), scroll_, Margin};
    scene.Zero = content_.Trace().Begin;
    scene.End = End();
    scene.DrawnTo = DrawnTime();
    scene.LabelsOnceClockRises = labelsOnceClockRises_;
    scene.Marks = &marks_;
    scene.Ticks = ticks_;
    scene.Ruler = !content_.Empty();
    scene.Area = area;
    return scene;
}

void SignalLanes::Clear() {
    drawn_ = -1;
    revealed_ = 0;
    following_ = true;
    Invalidate();
}

// The drawing only goes forward: a sample at or before drawn_ changes nothing, and Clear must come
// first to draw again from the start.
void SignalLanes::DrawTo(long sample) {
    sample = std::min(sample, samples_);
    if (sample <= drawn_) {
        return;
    }
    // On the first step DrawnTime is still the least time, so the strip to draw starts at the
    // trace's beginning instead.
    const bus::Time before = drawn_ < 0 ? content_.Trace().Begin : DrawnTime();
    drawn_ = sample;
    const std::size_t firstRevealed = revealed_;
    const auto& cells = content_.Slots;
    while (revealed_ < cells.size() &&
           Revealed(cells[revealed_], DrawnTime(), labelsOnceClockRises_)) {
        ++revealed_;
    }
    if (XOf(DrawnTime()) - XOf(before) > viewport()->width()) {
        // A step wider than the view (the whole drawn at once): the view drawn anew.
        Invalidate();
    } else if (!DrawStep(before, firstRevealed)) {
        UpdateBetween(before, DrawnTime());
        // A slot's labels stand in the middle of its cell, ahead of the drawing.
        for (std::size_t slot = firstRevealed; slot < revealed_; ++slot) {
            UpdateBetween(cells[slot].Begin, cells[slot].End);
        }
    }
    // Last, because the step was drawn at the present scroll position; a scroll here makes the
    // whole view stale anyway.
    FollowDrawing();
}

// Adds to what the bitmap already shows instead of redrawing it, so the cost follows the step and
// not the view. False when the bitmap does not match the viewport (before the first paint, after a
// resize) or the screen is not at 1x.
bool SignalLanes::DrawStep(bus::Time from, std::size_t firstRevealed) {
    // At 1x what the view shows is its own bitmap: the step's lines and the labels it
    // reveals are drawn on it over what is there, as the main window's charts draw theirs,
    // and only what they touched is shown anew.
    if (view_.size() != viewport()->size() || viewport()->devicePixelRatioF() != 1.0) {
        return false;
    }
    const LaneLayout moved = layout_.Moved(-scrollTop_);
    LaneScene scene = SceneFor(viewport()->rect());
    scene.Layout = &moved;
    TRasterSurface surface(&view_);
    QRegion touched = PaintLines(scene, from, DrawnTime(), surface);
    if (const LaneBand* data = moved.BandOf(Lane::Data)) {
        for (std::size_t slot = firstRevealed; slot < revealed_; ++slot) {
            PaintSlotLabelOf(scene, slot, surface);
            const LaneSlot& cell = content_.Slots[slot];
            touched += QRect(QPoint(static_cast<int>(XOf(cell.Begin)), data->ChartTop),
                             QPoint(static_cast<int>(XOf(cell.End)), data->AxisY));
        }
    }
    // stale_ is left as it is: the bitmap already holds the step, and paintEvent has only to copy
    // these pixels.
    viewport()->update(touched.intersected(viewport()->rect()));
    return true;
}

// Draws nothing itself: stale_ tells the next paintEvent which part of the bitmap to render again,
// and the update brings that event about.
void SignalLanes::Invalidate() {
    stale_ = viewport()->rect();
    viewport()->update();
}

// Clear comes first because DrawTo ignores samples already passed. It also turns following back
// on, so a drawing whose end is out of sight takes the view there.
void SignalLanes::DrawWhole() {
    Clear();
    DrawTo(samples_);
}

// Clamped to the viewport while still in long long, so the narrowing to int cannot overflow; a
// strip wholly out of view asks for nothing.
void SignalLanes::UpdateBetween(bus::Time from, bus::Time to) {
    const long long left = std::max<long long>(XOf(from) - Reach, 0);
    const long long right = std::min<long long>(XOf(to) + Reach, viewport()->width());
    if (left <= right) {
        viewport()->update(QRect(static_cast<int>(left), 0, static_cast<int>(right - left + 1),
                                 viewport()->height()));
    }
}

void SignalLanes::FollowDrawing() {
    if (!following_ || drawn_ < 0) {
        return;
    }
    // Half a view on when the drawing nears the view's right edge.
    const long long head = XOf(DrawnTime());
    const int view = viewport()->width();
    // In a view 800 pixels wide, a head at 750 is past 800 - 56 = 744: the view scrolls on by 750
    // - 400 = 350, which puts the head at 400.
    if (head > view - PixelsPerBit || head < 0) {
        ScrollTo(scroll_ + head - view / 2, false);
    }
}

// The other ways of moving along the time end here, so the limits, the bar and the following stay
// in step. byUser tells a move of the user's, which may start or stop the following, from one the
// view makes itself.
void SignalLanes::ScrollTo(long long x, bool byUser) {
    x = std::clamp<long long>(x, 0, std::max<long long>(DrawingWidth() - viewport()->width(), 0));
    if (byUser && drawn_ >= 0 && drawn_ < samples_) {
        // Scrolled away from the drawing, the view stays where the user put it; back to
        // where the drawing shows, it follows it again.
        const long long head = XOf(DrawnTime()) - (x - scroll_);
        following_ = head >= 0 && head <= viewport()->width();
    }
    if (x == scroll_) {
        return;
    }
    scroll_ = x;
    // Setting the bar calls scrollContentsBy, which would come back here with a position rounded
    // to the bar's unit and taken for the user's; the flag stops that.
    settingBars_ = true;
    horizontalScrollBar()->setValue(static_cast<int>(scroll_ / barUnit_));
    settingBars_ = false;
    Invalidate();
}

void SignalLanes::SetScrollX(long long x) {
    ScrollTo(x, true);
}

// To be called whenever the zoom, the content, the layout or the viewport's size changes, before
// any ScrollTo that relies on barUnit_.
void SignalLanes::UpdateScrollBars() {
    // The ruler's ticks at this zoom, for every paint until the next change.
    ticks_ = TicksFor(content_.Period, PixelsPerNs(), End() - content_.Trace().Begin);
    const long long widest = std::max<long long>(DrawingWidth() - viewport()->width(), 0);
    // Keeps the bar's range within an int: 3,221,225,472 pixels to scroll (3 times 2^30) give a
    // unit of 4 and a range of 805,306,368. Below 2^30 the unit is 1 and the bar counts pixels.
    barUnit_ = 1 + widest / (1LL << 30);
    settingBars_ = true;
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, static_cast<int>(widest / barUnit_));
    bar->setPageStep(std::max(1, static_cast<int>(viewport()->width() / barUnit_)));
    bar->setSingleStep(std::max(1, static_cast<int>(PixelsPerBit / barUnit_)));
    scroll_ = std::min(scroll_, widest);
    bar->setValue(static_cast<int>(scroll_ / barUnit_));
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, layout_.Height - viewport()->height()));
    vertical->setPageStep(std::max(1, viewport()->height()));
    vertical->setSingleStep(LaneMetrics::NameHeight);
    // Read back, since the new range may have pulled the value in.
    scrollTop_ = vertical->value();
    settingBars_ = false;
}

// The distances passed are in the bars' units, so both positions are read from the bars. No pixels
// are shifted: the whole view is drawn anew.
void SignalLanes::scrollContentsBy(int, int) {
    scrollTop_ = verticalScrollBar()->value();
    if (!settingBars_) {
        const long long x = static_cast<long long>(horizontalScrollBar()->value()) * barUnit_;
        // A bar at its end reaches the drawing's end, whatever its unit.
        const bool atEnd = horizontalScrollBar()->value() == horizontalScrollBar()->maximum();
        // The division that sets the range drops a remainder: with 3,221,225,475 pixels and a unit
        // of 4, the last value alone would stop 3 pixels short. ScrollTo brings DrawingWidth back
        // to the furthest position.
        ScrollTo(atEnd ? DrawingWidth() : x, true);
    }
    Invalidate();
}

void SignalLanes::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    ScrollTo(scroll_, false);
}

double SignalLanes::PixelsPerNs() const {
    return pixelsPerPeriod_ / static_cast<double>(content_.Period);
}

// The limits apply to every zoom, the fits included. Past either end of the drawing ScrollTo
// clamps, and the anchor's time then moves.
void SignalLanes::SetPixelsPerPeriod(double pixels, int anchorX) {
    const double span = static_cast<double>(End() - content_.Trace().Begin);
    const double room = std::max(viewport()->width() - 2 * Margin, 1);
    // Out to half the whole trace in the view (or the usual zoom, for a short one); in to
    // a few pixels a nanosecond.
    const double widest = std::min<double>(PixelsPerBit, room * content_.Period / span / 2);
    const double deepest =
        std::max(PixelsPerBit * DeepestZoom, 8.0 * static_cast<double>(content_.Period));
    pixels = std::clamp(pixels, widest, std::min(deepest, PixelsPerBit * 1e6));
    // The time under the anchor, in nanoseconds from the start, stays under it.
    const double anchor = static_cast<double>(anchorX - Margin + scroll_) / PixelsPerNs();
    pixelsPerPeriod_ = pixels;
    UpdateScrollBars();
    ScrollTo(std::llround(anchor * PixelsPerNs()) + Margin - anchorX, false);
    // ScrollTo returns early when the position comes out the same, yet the change of zoom alone
    // moves everything.
    Invalidate();
}

int SignalLanes::ZoomAnchor() const {
    const long long head = drawn_ >= 0 ? XOf(DrawnTime()) : -1;
    // Once the last sample is drawn there is no moving head to hold, and the view's middle is
    // used.
    if (following_ && drawn_ < samples_ && head >= 0 && head <= viewport()->width()) {
        return static_cast<int>(head);
    }
    return viewport()->width() / 2;
}

void SignalLanes::ZoomBy(double factor, int anchorX) {
    SetPixelsPerPeriod(PixelsPerPeriod() * factor, anchorX);
}

void SignalLanes::ZoomIn() {
    ZoomBy(ZoomStep, ZoomAnchor());
}

void SignalLanes::ZoomOut() {
    ZoomBy(1 / ZoomStep, ZoomAnchor());
}

void SignalLanes::ZoomNormal() {
    SetPixelsPerPeriod(PixelsPerBit, ZoomAnchor());
}

void SignalLanes::FitTransaction() {
    bus::Time from = content_.FocusBegin;
    bus::Time to = content_.FocusEnd;
    // Without a focus the whole trace is fitted.
    if (to <= from) {
        from = content_.Trace().Begin;
        to = End();
    }
    const double room = std::max(viewport()->width() - 2 * Margin, 1);
    SetPixelsPerPeriod(
        room * content_.Period / static_cast<double>(std::max<bus::Time>(to - from, 1)), 0);
    // XOf adds the margin, so this scroll leaves the focus's start one margin in from the left
    // edge. It counts as the user's move: a running drawing left out of sight stops being
    // followed, else its next step could pull the view away.
    ScrollTo(std::llround(static_cast<double>(from - content_.Trace().Begin) * PixelsPerNs()),
             true);
}

void SignalLanes::FitTrace() {
    const double room = std::max(viewport()->width() - 2 * Margin, 1);
    const double span = static_cast<double>(std::max<bus::Time>(End() - content_.Trace().Begin, 1));
    SetPixelsPerPeriod(room * content_.Period / span, 0);
    ScrollTo(0, true);
}

bus::Time SignalLanes::TimeAtX(int x) const {
    return SceneFor(QRect()).Scale.TimeAt(x);
}

int SignalLanes::SlotAtX(int x) const {
    return content_.SlotAt(TimeAtX(x));
}

void SignalLanes::MarkSlot(int slot, TColor color) {
    marks_[slot] = color;
    Invalidate();
}

void SignalLanes::UnmarkSlot(int slot) {
    marks_.erase(slot);
    Invalidate();
}

void SignalLanes::ClearMarks() {
    marks_.clear();
    Invalidate();
}

// In viewport coordinates, the vertical scroll taken off. A copy is returned because the moved
// layout lives only for this call.
std::optional<LaneBand> SignalLanes::BandOf(Lane lane) const {
    const LaneLayout moved = layout_.Moved(-scrollTop_);
    if (const LaneBand* band = moved.BandOf(lane)) {
        return *band;
    }
    return std::nullopt;
}

std::optional<Lane> SignalLanes::LaneAtY(int y) const {
    const LaneLayout moved = layout_.Moved(-scrollTop_);
    for (const LaneBand& band : moved.Bands) {
        // From the top of the name band to just short of the chart's last row; a y outside the
        // bands belongs to no lane.
        if (y >= band.Top && y < band.ChartTop + band.ChartHeight - 1) {
            return band.Kind;
        }
    }
    return std::nullopt;
}

void SignalLanes::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    const LaneLayout moved = layout_.Moved(-scrollTop_);
    QPainter painter(viewport());
    const double scale = viewport()->devicePixelRatioF();
    // On a scaled screen the scene is painted straight on the viewport, and neither view_ nor
    // stale_ is used.
    if (scale != 1.0) {
        LaneScene scene = SceneFor(area);
        scene.Layout = &moved;
        PaintScene(scene, painter, scale, true);
        return;
    }
    // At 1x, the view's own bitmap, drawn with the charts' conventions pixel for pixel as the
    // main window's charts draw theirs: what is stale of it drawn anew, then shown.
    if (view_.size() != viewport()->size()) {
        view_ = QImage(viewport()->size(), QImage::Format_RGB32);
        stale_ = viewport()->rect();
    }
    // Only what is both stale and asked for is rendered; stale parts outside this event's area
    // stay in stale_ for a later one.
    const QRegion render = stale_.intersected(area);
    for (const QRect& part : render) {
        LaneScene scene = SceneFor(part);
        scene.Layout = &moved;
        scene.FillBackground = false;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            // The bitmap is as large as the viewport, so the part's coordinates serve for both.
            // This white stands in for the scene's background, turned off above, and wipes what
            // the part held before.
            std::fill_n(reinterpret_cast<QRgb*>(view_.scanLine(y)) + part.left(), part.width(),
                        qRgb(255, 255, 255));
        }
        {
            TRasterSurface surface(&view_);
            surface.SetClip(part);
            PaintShapes(scene, surface);
        }
        // Texts go on after the shapes, so that lines and cells do not cover them.
        QPainter texts(&view_);
        texts.setClipRect(part);
        PaintTexts(scene, texts);
    }
    stale_ -= render;
    painter.drawImage(area, view_, area);
}

void SignalLanes::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch is 120: it multiplies the zoom by 1.5, a notch back divides by 1.5, and a half
        // notch of 60 gives about 1.22, so fine wheels zoom smoothly.
        ZoomBy(std::pow(ZoomStep, delta.y() / 120.0), static_cast<int>(event->position().x()));
        event->accept();
        return;
    }
    // Along the time for a sideways wheel, or when the lanes need no scrolling down.
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    if (sideways || verticalScrollBar()->maximum() == 0) {
        const int notch = sideways ? delta.x() : delta.y();
        // A notch moves three usual periods, 168 pixels, whatever the zoom. Multiplying before
        // dividing keeps small deltas: 40 gives 56 pixels.
        ScrollTo(scroll_ - static_cast<long long>(notch) * 3 * PixelsPerBit / 120, true);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void SignalLanes::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragged_ = false;
    dragFrom_ = event->position().toPoint();
    dragScroll_ = scroll_;
    dragTop_ = scrollTop_;
}

void SignalLanes::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const QPoint moved = event->position().toPoint() - dragFrom_;
    // Until the pointer has gone far enough the press may still be a click. Once it has, dragged_
    // stays set, even if the pointer comes back to where it started.
    if (!dragged_ && moved.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    if (!dragged_) {
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    dragged_ = true;
    // Reckoned from where the drag started, not from the last move: after pushing past an end of
    // the drawing, the lanes come back under the pointer where they were taken.
    ScrollTo(dragScroll_ - moved.x(), true);
    verticalScrollBar()->setValue(dragTop_ - moved.y());
}

void SignalLanes::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    viewport()->unsetCursor();
    // A press that never became a drag is a click; one where there is no slot emits nothing.
    if (!dragged_) {
        const int slot = SlotAtX(static_cast<int>(event->position().x()));
        if (slot >= 0) {
            emit SlotClicked(slot);
        }
    }
}
