// SPDX-License-Identifier: GPL-3.0-or-later
// The chart control as a widget: its published properties, its traces and PlotPoint, the
// screen's scaling and the widget's events. The picture's composition is in
// GraphXYComposition.cpp, drawing it for export in GraphXYExport.cpp.
#include "graphxy/GraphXY.h"

#include "common/Round.h"
#include "graphxy/TraceWalk.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

// Stores value in field when they differ; tells whether it did.
template <typename T> bool Store(T& field, const T& value) {
    // Returning false on an equal value lets the setters skip a whole recomposition when a
    // property is assigned what it already holds.
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

TGraphXY::TGraphXY(QWidget* owner)
    : QWidget(owner), raster_(&surface_, [this](const QRect& r) { update(r); }),
      scaled_(&surface_, 1.0, [this](const QRect& r) { update(r); }), canvas_(&recording_) {
    // canvas_ draws into recording_, which needs raster_ as its target for the operations to reach
    // surface_.
    recording_.SetTarget(&raster_);
    // The chart covers its whole area itself; its updates never reach the parent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves are reported with or without a button held.
    setMouseTracking(true);
    resize(320, 320);
    // Slot i must hold a trace for every i below nbTrace_: AddPoint, PlotPoint and ClearTrace
    // check only the index before dereferencing it.
    traces_[0] = std::make_unique<TTrace>();
    ReadScreenScale();
    EnsureSurface();
}

TGraphXY::~TGraphXY() = default;

void TGraphXY::SetBackColor(TColor c) {
    if (Store(backColor_, c)) {
        Repaint();
    }
}

// Unlike the other setters, this one only marks the picture stale. Composition waits for
// paintEvent, so several caption changes in a row cost one composition.
void TGraphXY::SetCaption(const QString& text) {
    if (Store(caption_, text)) {
        Invalidate();
    }
}

void TGraphXY::SetCaption2(const QString& text) {
    if (Store(caption2_, text)) {
        Repaint();
    }
}

void TGraphXY::SetPositionCaption(TPositionCaption p) {
    if (Store(positionCaption_, p)) {
        Repaint();
    }
}

void TGraphXY::SetPositionCaption2(TPositionCaption p) {
    if (Store(positionCaption2_, p)) {
        Repaint();
    }
}

void TGraphXY::SetColor(TColor c) {
    if (Store(color_, c)) {
        // The colour also goes to the selected trace's slot, from which SetIndice loads color_
        // when that trace is selected again.
        traceColors_[indice_] = c;
        Repaint();
    }
}

void TGraphXY::SetEchelle(bool b) {
    if (Store(echelle_, b)) {
        Repaint();
    }
}

void TGraphXY::SetStyleOscillo(bool b) {
    if (Store(styleOscillo_, b)) {
        Repaint();
    }
}

void TGraphXY::SetStyleGraphique(bool b) {
    if (Store(styleGraphique_, b)) {
        Repaint();
    }
}

void TGraphXY::SetEchX(int v) {
    if (Store(echX_, v)) {
        Repaint();
    }
}

void TGraphXY::SetEchY(int v) {
    if (Store(echY_, v)) {
        Repaint();
    }
}

void TGraphXY::SetFont(const TFont& f) {
    // Stored without comparison, so assigning an equal font still repaints.
    font_ = f;
    Repaint();
}

void TGraphXY::SetGridColor(TColor c) {
    if (Store(gridColor_, c)) {
        Repaint();
    }
}

void TGraphXY::SetHeight(int h) {
    if (h != height()) {
        resize(width(), h);
        // Qt holds back the resize event of a hidden widget until it is shown, so the surface is
        // brought up to date here rather than left to resizeEvent.
        EnsureSurface();
    }
}

void TGraphXY::SetIndice(int i) {
    if (i < 0 || i == indice_ || i >= nbTrace_) {
        return;
    }
    indice_ = i;
    color_ = traceColors_[i];
    Repaint();
}

void TGraphXY::SetMargeBasse(int v) {
    if (Store(margeBasse_, v)) {
        Repaint();
    }
}

void TGraphXY::SetMargeDroite(int v) {
    if (Store(margeDroite_, v)) {
        Repaint();
    }
}

void TGraphXY::SetMargeGauche(int v) {
    if (Store(margeGauche_, v)) {
        Repaint();
    }
}

void TGraphXY::SetMargeHaute(int v) {
    if (Store(margeHaute_, v)) {
        Repaint();
    }
}

void TGraphXY::SetEpaisseurAxes(int v) {
    if (Store(epaisseurAxes_, v)) {
        Repaint();
    }
}

// Existing traces keep their points when the count grows, and removed ones lose theirs. Going from
// 3 to 5 creates slots 3 and 4; going from 5 to 2 frees slots 2 to 4. Colours and widths stay in
// their slots either way.
void TGraphXY::SetNbTrace(int n) {
    if (n < 0) {
        return;
    }
    const int current = nbTrace_;
    // At most seven traces: a count of eight or more is refused.
    if (n > current && n < TraceSlots) {
        for (int i = current; i < n; ++i) {
            traces_[i] = std::make_unique<TTrace>();
        }
        nbTrace_ = n;
        Repaint();
    }
    if (n < current) {
        for (int i = n; i < current; ++i) {
            traces_[i].reset();
        }
        nbTrace_ = n;
        Repaint();
    }
}

void TGraphXY::SetNbXDiv(int v) {
    if (Store(nbXDiv_, v)) {
        Repaint();
    }
}

void TGraphXY::SetNbYDiv(int v) {
    if (Store(nbYDiv_, v)) {
        Repaint();
    }
}

void TGraphXY::SetXMin(int v) {
    if (Store(xMin_, v)) {
        Repaint();
    }
}

void TGraphXY::SetYMin(int v) {
    if (Store(yMin_, v)) {
        Repaint();
    }
}

void TGraphXY::SetWidth(int w) {
    if (w != width()) {
        resize(w, height());
        EnsureSurface();
    }
}

// The chart keeps ownership. The pointer is null for a slot without a trace, and dangles once
// SetNbTrace drops that trace.
TTrace* TGraphXY::Traces(int i) const {
    return i >= 0 && i < TraceSlots ? traces_[i].get() : nullptr;
}

TColor TGraphXY::TraceColors(int i) const {
    return i >= 0 && i < TraceSlots ? traceColors_[i] : 0;
}

int TGraphXY::TraceWidths(int i) const {
    return i >= 0 && i < TraceSlots ? traceWidths_[i] : 0;
}

TPixelPos TGraphXY::LastPixels(int i) const {
    return i >= 0 && i < TraceSlots ? lastPixels_[i] : TPixelPos{};
}

void TGraphXY::SetTraceColor(int i, TColor c) {
    // The range test must come first, as Store takes a reference into the array. Slots beyond
    // nbTrace_ are accepted, so a colour can be set before its trace exists.
    if (i >= 0 && i < TraceSlots && Store(traceColors_[i], c)) {
        Repaint();
    }
}

void TGraphXY::SetTraceWidth(int i, int w) {
    if (i >= 0 && i < TraceSlots && Store(traceWidths_[i], w)) {
        Repaint();
    }
}

// Stores the point without drawing it or asking for a repaint; PlotPoint is the variant that also
// draws.
void TGraphXY::AddPoint(int i, double x, double y) {
    if (i >= 0 && i < nbTrace_) {
        traces_[i]->Points.push_back({x, y});
    }
}

// Draws only the segment from the trace's last pixel to the new point, without recomposing the
// picture. The point is stored even when it cannot be mapped to a pixel.
void TGraphXY::PlotPoint(int i, double x, double y) {
    if (i < 0 || i >= nbTrace_) {
        return;
    }
    TCanvas& canvas = Canvas();
    traces_[i]->Points.push_back({x, y});

    const TChartMapping mapping = MappingOf(LookNow());
    const int x0 = Round(lastPixels_[i].X);
    const int y0 = Round(lastPixels_[i].Y);
    canvas.MoveTo(x0, y0);
    canvas.Pen = TPen{traceColors_[i], traceWidths_[i], TPenStyle::Solid};
    int x1 = 0;
    int y1 = 0;
    if (!mapping.X.Map(x, x1) || !mapping.Y.Map(y, y1)) {
        // The line is broken here: the next point that maps only sets a new starting pixel, and
        // drawing resumes with the one after it.
        noPreviousPixel_[i] = true;
        return;
    }
    // Only the start is tested against the plot area. A segment leaving the area is drawn, while
    // the one coming back from outside is not.
    if (!noPreviousPixel_[i] && mapping.Area.Holds(x0, y0)) {
        canvas.LineTo(x1, y1);
    }
    // Updated even when no segment was drawn, so that the next one starts from this point.
    lastPixels_[i] = TPixelPos{static_cast<double>(x1), static_cast<double>(y1)};
    noPreviousPixel_[i] = false;
}

void TGraphXY::ClearTrace(int i) {
    if (i >= 0 && i < nbTrace_) {
        // The picture of the last paint still shows these points: composed now if it was put
        // off, and kept for drawing it again elsewhere.
        ComposePending();
        std::vector<TTracePoint>& points = traces_[i]->Points;
        // The copy is made once and then kept: a second clear would otherwise replace it with
        // points added since. With 100 points painted and 20 added later, only the first 100 are
        // copied.
        if (!paintedCopied_[i] && i < painted_.NbTrace && painted_.Points[i] > 0) {
            paintedCopies_[i].assign(
                points.begin(), points.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(painted_.Points[i], points.size())));
            paintedCopied_[i] = true;
        }
        traces_[i]->Points.clear();
        // clear() alone keeps the capacity; this asks for the memory of a long trace to be given
        // back. No repaint is requested, so the picture stays as it is.
        traces_[i]->Points.shrink_to_fit();
    }
}

// Uses the properties as they are now, which may be newer than the picture on screen. False means
// that x has no pixel.
bool TGraphXY::MapX(double x, int& px) const {
    return MappingOf(LookNow()).X.Map(x, px);
}

bool TGraphXY::MapY(double y, int& py) const {
    return MappingOf(LookNow()).Y.Map(y, py);
}

// Takes the state to show, then composes it at once unless composition is put off. update() queues
// the paint event, whereas Repaint calls repaint(), which paints before returning.
void TGraphXY::Paint() {
    PaintState();
    if (!ComposesLater()) {
        Compose();
        update();
    }
}

void TGraphXY::Repaint() {
    PaintState();
    if (!ComposesLater()) {
        Compose();
        repaint();
    }
}

void TGraphXY::Invalidate() {
    stale_ = true;
    update();
}

// A new property that shapes the background must be copied here and compared in
// TChartLook::operator==; otherwise a change to it would leave two looks equal and the kept
// drawing in use.
TChartLook TGraphXY::LookNow() const {
    TChartLook s;
    s.Width = width();
    s.Height = height();
    s.BackColor = backColor_;
    s.GridColor = gridColor_;
    s.Caption = caption_;
    s.Caption2 = caption2_;
    s.PositionCaption = positionCaption_;
    s.PositionCaption2 = positionCaption2_;
    s.Echelle = echelle_;
    s.StyleOscillo = styleOscillo_;
    s.StyleGraphique = styleGraphique_;
    s.EchX = echX_;
    s.EchY = echY_;
    s.Font = font_;
    s.MargeBasse = margeBasse_;
    s.MargeDroite = margeDroite_;
    s.MargeGauche = margeGauche_;
    s.MargeHaute = margeHaute_;
    s.EpaisseurAxes = epaisseurAxes_;
    s.NbXDiv = nbXDiv_;
    s.NbYDiv = nbYDiv_;
    s.XMin = xMin_;
    s.YMin = yMin_;
    return s;
}

// Device pixels per logical pixel of the screen the chart is on (1 at 100 %). Asking Qt
// takes a search through the screens: it is asked when the chart is made, shown, painted or
// moved to another screen, and kept between.
void TGraphXY::ReadScreenScale() {
    const double ratio = devicePixelRatioF();
    // Ratios within a millionth of 1, and those not above 0, become exactly 1.0; 1.25 stays as it
    // is.
    screenScale_ = std::abs(ratio - 1.0) < 1e-6 || ratio <= 0 ? 1.0 : ratio;
}

bool TGraphXY::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        ReadScreenScale();
    }
    // Passed on in every case, because QWidget::event is what dispatches to the paint, resize and
    // mouse handlers below.
    return QWidget::event(event);
}

void TGraphXY::paintEvent(QPaintEvent* event) {
    ReadScreenScale();
    EnsureSurface();
    // Only a stale chart takes a new state here. Otherwise the state of the last paint is finished
    // if pending, so merely uncovering the window does not call PaintState.
    if (stale_) {
        PaintState();
        Compose();
    } else {
        ComposePending();
    }
    QPainter painter(this);
    if (scale_ == 1.0) {
        painter.drawImage(event->rect(), surface_, event->rect());
        return;
    }
    // The surface holds device pixels: laid on the screen one to one.
    painter.setWorldTransform(QTransform::fromScale(1.0 / scale_, 1.0 / scale_));
    // At a scale of 1.5, a surface 480 pixels wide covers 320 logical units, which are 480 device
    // pixels again.
    painter.drawImage(QPoint(0, 0), surface_);
}

void TGraphXY::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Covers resizes that do not come through SetWidth or SetHeight, such as those made by a
    // layout.
    EnsureSurface();
}

// Emitted for any button, in widget coordinates rounded to whole pixels. The base handler, which
// would ignore the event and let it reach the parent, is not called.
void TGraphXY::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseDown(p.x(), p.y());
}

void TGraphXY::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseMove(p.x(), p.y());
}

void TGraphXY::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseUp(p.x(), p.y());
}

// Qt sends this event in place of the second press, so listeners get MouseDown, MouseUp, DblClick,
// MouseDown, MouseUp, and every release has its press.
void TGraphXY::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is also a button press.
    emit DblClick();
    const QPoint p = event->position().toPoint();
    emit MouseDown(p.x(), p.y());
}
