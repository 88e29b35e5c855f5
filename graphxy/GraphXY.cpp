// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/GraphXY.h"

#include "common/Round.h"
#include "graphxy/Mapping.h"

#include <QMouseEvent>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Stores value in field when they differ; tells whether it did.
template <typename T> bool Store(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

int Saturate(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The plot area's edges in pixels, from the chart's size and margins.
struct PlotArea {
    int L;
    int R;
    int T;
    int B;

    // Inside or on the frame: the rule that decides whether a segment starts from a pixel.
    bool Holds(int x, int y) const { return L <= x && x <= R && T <= y && y <= B; }
};

PlotArea AreaOf(const TChartLook& s) {
    return {s.MargeGauche, Saturate(static_cast<long long>(s.Width) - s.MargeDroite), s.MargeHaute,
            Saturate(static_cast<long long>(s.Height) - s.MargeBasse)};
}

// The data-to-pixel mapping of both axes. The data spans are formed in 64 bits so that a
// large count times a large scale neither wraps nor overflows.
struct Mapping {
    PlotArea Area;
    TAxisMapping X;
    TAxisMapping Y;

    bool Valid() const { return X.Valid() && Y.Valid(); }
};

Mapping MappingOf(const TChartLook& s) {
    const PlotArea area = AreaOf(s);
    return {area,
            TAxisMapping(area.L, 1, static_cast<long long>(area.R) - area.L,
                         static_cast<long long>(s.NbXDiv) * s.EchX, s.XMin),
            TAxisMapping(area.B, -1, static_cast<long long>(area.B) - area.T,
                         static_cast<long long>(s.NbYDiv) * s.EchY, s.YMin)};
}

// The first point from `from` on that does not surely land on the pixels the cursors hold.
const TTracePoint* SkipWithin(const TTracePoint* from, const TTracePoint* end,
                              const TAxisCursor& xs, const TAxisCursor& ys) {
#ifdef __SSE2__
    static_assert(sizeof(TTracePoint) == 2 * sizeof(double), "X and Y side by side");
    // Both coordinates of a point compared at once (a NaN compares false).
    const __m128d low = _mm_set_pd(ys.Low(), xs.Low());
    const __m128d high = _mm_set_pd(ys.High(), xs.High());
    const auto inside = [&](const TTracePoint* p) {
        const __m128d point = _mm_loadu_pd(&p->X);
        return _mm_and_pd(_mm_cmple_pd(low, point), _mm_cmple_pd(point, high));
    };
    // Four points a step while all stay inside, then one at a time.
    while (end - from >= 4 &&
           _mm_movemask_pd(_mm_and_pd(_mm_and_pd(inside(from), inside(from + 1)),
                                      _mm_and_pd(inside(from + 2), inside(from + 3)))) == 3) {
        from += 4;
    }
    while (from != end && _mm_movemask_pd(inside(from)) == 3) {
        ++from;
    }
#else
    while (from != end && xs.Holds(from->X) && ys.Holds(from->Y)) {
        ++from;
    }
#endif
    return from;
}

// Walks a trace's points by the rule of PlotPoint: each point joined to its predecessor when
// that one lies inside the plot area or on its frame; a point without a pixel starts a new
// run; a point on the pixel of its predecessor adds nothing. Calls segment(from, to) for each
// segment to draw.
template <typename Segment>
void WalkTrace(const TTracePoint* first, std::size_t count, const Mapping& mapping,
               Segment segment) {
    TAxisCursor xs(mapping.X);
    TAxisCursor ys(mapping.Y);
    bool previous = false;
    // Points were passed over on the pixel of the previous one: the next pixel is likely
    // crowded too.
    bool crowded = false;
    int px = 0;
    int py = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (previous && xs.Holds(first[n].X) && ys.Holds(first[n].Y)) {
            // Where points crowd, most land on the pixel of their predecessor: they add
            // nothing, and two interval tests per point tell so.
            n = static_cast<std::size_t>(SkipWithin(first + n + 1, first + count, xs, ys) - first);
            crowded = true;
            if (n == count) {
                break;
            }
        }
        int x = 0;
        int y = 0;
        if (!xs.Map(first[n].X, x, crowded) || !ys.Map(first[n].Y, y, crowded)) {
            previous = false;
            crowded = false;
            continue;
        }
        if (previous) {
            if (x == px && y == py) {
                continue;
            }
            if (mapping.Area.Holds(px, py)) {
                segment(QPoint(px, py), QPoint(x, y));
            }
        }
        px = x;
        py = y;
        previous = true;
        crowded = false;
    }
}

} // namespace

TGraphXY::TGraphXY(QWidget* owner)
    : QWidget(owner), raster_(&surface_, [this](const QRect& r) { update(r); }),
      scaled_(&surface_, 1.0, [this](const QRect& r) { update(r); }), canvas_(&recording_) {
    recording_.SetTarget(&raster_);
    // The chart covers its whole area itself; its updates never reach the parent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves are reported with or without a button held.
    setMouseTracking(true);
    resize(320, 320);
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
    if (i >= 0 && i < TraceSlots && Store(traceColors_[i], c)) {
        Repaint();
    }
}

void TGraphXY::SetTraceWidth(int i, int w) {
    if (i >= 0 && i < TraceSlots && Store(traceWidths_[i], w)) {
        Repaint();
    }
}

void TGraphXY::AddPoint(int i, double x, double y) {
    if (i >= 0 && i < nbTrace_) {
        traces_[i]->Points.push_back({x, y});
    }
}

void TGraphXY::PlotPoint(int i, double x, double y) {
    if (i < 0 || i >= nbTrace_) {
        return;
    }
    TCanvas& canvas = Canvas();
    traces_[i]->Points.push_back({x, y});

    const Mapping mapping = MappingOf(LookNow());
    const int x0 = Round(lastPixels_[i].X);
    const int y0 = Round(lastPixels_[i].Y);
    canvas.MoveTo(x0, y0);
    canvas.Pen = TPen{traceColors_[i], traceWidths_[i], TPenStyle::Solid};
    int x1 = 0;
    int y1 = 0;
    if (!mapping.X.Map(x, x1) || !mapping.Y.Map(y, y1)) {
        noPreviousPixel_[i] = true;
        return;
    }
    if (!noPreviousPixel_[i] && mapping.Area.Holds(x0, y0)) {
        canvas.LineTo(x1, y1);
    }
    lastPixels_[i] = TPixelPos{static_cast<double>(x1), static_cast<double>(y1)};
    noPreviousPixel_[i] = false;
}

void TGraphXY::ClearTrace(int i) {
    if (i >= 0 && i < nbTrace_) {
        // The picture of the last paint still shows these points: composed now if it was put
        // off, and kept for drawing it again elsewhere.
        ComposePending();
        std::vector<TTracePoint>& points = traces_[i]->Points;
        if (!paintedCopied_[i] && i < painted_.NbTrace && painted_.Points[i] > 0) {
            paintedCopies_[i].assign(
                points.begin(), points.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(painted_.Points[i], points.size())));
            paintedCopied_[i] = true;
        }
        traces_[i]->Points.clear();
        traces_[i]->Points.shrink_to_fit();
    }
}

bool TGraphXY::MapX(double x, int& px) const {
    return MappingOf(LookNow()).X.Map(x, px);
}

bool TGraphXY::MapY(double y, int& py) const {
    return MappingOf(LookNow()).Y.Map(y, py);
}

// A chart inside a window that is not shown (a window being built sets property after
// property) puts its picture off until it is needed; a chart on its own composes at once.
bool TGraphXY::ComposesLater() const {
    return parentWidget() != nullptr && !isVisible();
}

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
    screenScale_ = std::abs(ratio - 1.0) < 1e-6 || ratio <= 0 ? 1.0 : ratio;
}

bool TGraphXY::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        ReadScreenScale();
    }
    return QWidget::event(event);
}

void TGraphXY::EnsureSurface() const {
    const double scale = screenScale_;
    const QSize device = scale == 1.0 ? size()
                                      : QSize(static_cast<int>(std::ceil(width() * scale)),
                                              static_cast<int>(std::ceil(height() * scale)));
    if (surface_.size() == device && scale == scale_ && surfaceSize_ == size()) {
        return;
    }
    const bool sameSize = surfaceSize_ == size() && !surface_.isNull();
    surface_ = QImage(device, QImage::Format_RGB32);
    surface_.fill(ToQColor(backColor_));
    surfaceSize_ = size();
    scale_ = scale;
    scaled_.SetScale(scale);
    recording_.SetTarget(scale == 1.0 ? static_cast<TSurface*>(&raster_) : &scaled_);
    if (sameSize && !stale_) {
        // Only the screen's scaling changed: the same picture, drawn again at the new one.
        Compose();
        recording_.ReplayOn(scale == 1.0 ? static_cast<TSurface&>(raster_) : scaled_);
        return;
    }
    // A picture of the old size is of no use: the next paint cycle paints afresh.
    stale_ = true;
    composePending_ = false;
}

void TGraphXY::PaintState() {
    ++paintCount_;
    stale_ = false;
    recording_.Clear();
    for (int i = 0; i < TraceSlots; ++i) {
        if (paintedCopied_[i]) {
            paintedCopies_[i].clear();
            paintedCopies_[i].shrink_to_fit();
            paintedCopied_[i] = false;
        }
    }
    painted_.Look = LookNow();
    painted_.NbTrace = nbTrace_;
    const Mapping mapping = MappingOf(painted_.Look);
    for (int i = 0; i < TraceSlots; ++i) {
        painted_.Points[i] = i < nbTrace_ ? traces_[i]->Points.size() : 0;
    }
    // A trace's next PlotPoint continues from the pixel of its last point; a trace with
    // nothing on screen, or whose last point has no pixel, starts a new run.
    for (int i = 0; i < nbTrace_; ++i) {
        const std::vector<TTracePoint>& points = traces_[i]->Points;
        int px = 0;
        int py = 0;
        if (points.empty() || !mapping.X.Map(points.back().X, px) ||
            !mapping.Y.Map(points.back().Y, py)) {
            noPreviousPixel_[i] = true;
            continue;
        }
        lastPixels_[i] = TPixelPos{static_cast<double>(px), static_cast<double>(py)};
        noPreviousPixel_[i] = false;
    }
    composePending_ = true;
}

void TGraphXY::ComposePending() const {
    if (composePending_) {
        Compose();
    }
}

const QImage& TGraphXY::Background(const TChartLook& look) const {
    if (!background_.isNull() && look == backgroundLook_ && scale_ == backgroundScale_) {
        return background_;
    }
    if (scale_ == 1.0) {
        background_ = QImage(look.Width, look.Height, QImage::Format_RGB32);
        background_.fill(ToQColor(look.BackColor));
        TCanvas canvas(&background_);
        DrawBackground(look, canvas);
    } else {
        background_ = QImage(surface_.size(), QImage::Format_RGB32);
        background_.fill(ToQColor(look.BackColor));
        QPainter painter(&background_);
        TPainterSurface surface(painter, scale_, true, QSize(look.Width, look.Height));
        TCanvas canvas(&surface);
        DrawBackground(look, canvas);
    }
    backgroundLook_ = look;
    backgroundScale_ = scale_;
    return background_;
}

const std::vector<TTracePoint>& TGraphXY::PaintedPoints(int i, std::size_t& count) const {
    if (paintedCopied_[i]) {
        count = paintedCopies_[i].size();
        return paintedCopies_[i];
    }
    const std::vector<TTracePoint>& points = traces_[i]->Points;
    count = std::min(painted_.Points[i], points.size());
    return points;
}

// The traces of the last paint on any surface, each run of joined segments as one line.
void TGraphXY::DrawPaintedTraces(TSurface& surface) const {
    const Mapping mapping = MappingOf(painted_.Look);
    if (!mapping.Valid()) {
        return;
    }
    std::vector<QPoint> run;
    for (int i = 0; i < painted_.NbTrace && i < nbTrace_; ++i) {
        std::size_t count = 0;
        const std::vector<TTracePoint>& points = PaintedPoints(i, count);
        const TPen pen{traceColors_[i], traceWidths_[i], TPenStyle::Solid};
        run.clear();
        WalkTrace(points.data(), count, mapping, [&](QPoint a, QPoint b) {
            if (run.empty() || run.back() != a) {
                if (run.size() >= 2) {
                    surface.Polyline(run, pen);
                }
                run.assign(1, a);
            }
            run.push_back(b);
        });
        if (run.size() >= 2) {
            surface.Polyline(run, pen);
        }
    }
}

void TGraphXY::ComposeScaled() const {
    const TChartLook& look = painted_.Look;
    const QImage& background = Background(look);
    // Without the right-most column and bottom row, which a paint leaves as they were.
    const QRect kept(0, 0, static_cast<int>(std::lround((look.Width - 1) * scale_)),
                     static_cast<int>(std::lround((look.Height - 1) * scale_)));
    QPainter painter(&surface_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(kept, background, kept);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(kept);
    TPainterSurface surface(painter, scale_, true, QSize(look.Width, look.Height));
    DrawPaintedTraces(surface);
}

void TGraphXY::PaintOn(QPainter& painter, double scale, bool snap) {
    // The picture the next paint cycle would show.
    if (stale_) {
        PaintState();
    }
    const TChartLook& look = painted_.Look;
    const QSize logical(look.Width, look.Height);
    if (look.Width <= 0 || look.Height <= 0) {
        return;
    }
    TPainterSurface surface(painter, scale, snap, logical);
    surface.FillRect(0, 0, look.Width - 1, look.Height - 1, look.BackColor);
    painter.save();
    const auto edge = [&](int v) { return snap ? std::round(v * scale) : v * scale; };
    painter.setClipRect(QRectF(0, 0, edge(look.Width - 1), edge(look.Height - 1)),
                        Qt::IntersectClip);
    TCanvas canvas(&surface);
    DrawBackground(look, canvas);
    DrawPaintedTraces(surface);
    painter.restore();
    if (recording_.Complete()) {
        recording_.ReplayOn(surface);
    }
}

// The picture of the last paint: the background copied in, then every point of every trace
// that the paint saw, joined by the rule of PlotPoint. Composed on the surface itself, without
// its right-most column and bottom row, which a paint leaves as they were.
void TGraphXY::Compose() const {
    EnsureSurface();
    composePending_ = false;
    const TChartLook& look = painted_.Look;
    if (look.Width != width() || look.Height != height() || look.Width <= 1 || look.Height <= 1) {
        return;
    }
    ++rebuildCount_;
    if (scale_ != 1.0) {
        ComposeScaled();
        return;
    }
    const int w = look.Width;
    const int h = look.Height;
    const QImage& background = Background(look);
    for (int y = 0; y < h - 1; ++y) {
        std::memcpy(surface_.scanLine(y), background.constScanLine(y),
                    static_cast<std::size_t>(w - 1) * sizeof(QRgb));
    }
    TRasterSurface target(&surface_);
    target.SetClip(QRect(0, 0, w - 1, h - 1));
    const Mapping mapping = MappingOf(look);
    if (!mapping.Valid()) {
        return;
    }
    for (int i = 0; i < painted_.NbTrace && i < nbTrace_; ++i) {
        std::size_t count = 0;
        const std::vector<TTracePoint>& points = PaintedPoints(i, count);
        const TPen pen{traceColors_[i], traceWidths_[i], TPenStyle::Solid};
        WalkTrace(points.data(), count, mapping,
                  [&](QPoint a, QPoint b) { target.Line(a, b, pen); });
    }
}

void TGraphXY::paintEvent(QPaintEvent* event) {
    ReadScreenScale();
    EnsureSurface();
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
    painter.drawImage(QPoint(0, 0), surface_);
}

void TGraphXY::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    EnsureSurface();
}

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

void TGraphXY::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is also a button press.
    emit DblClick();
    const QPoint p = event->position().toPoint();
    emit MouseDown(p.x(), p.y());
}
