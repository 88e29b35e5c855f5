#include "graphxy/GraphXY.h"

#include "common/Round.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

int Saturate(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Stores value in field when they differ; tells whether it did.
template <typename T> bool Store(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

// The plot area's edges in pixels, from the control's size and margins.
struct PlotArea {
    int L;
    int R;
    int T;
    int B;

    long long Width() const { return static_cast<long long>(R) - L; }
    long long Height() const { return static_cast<long long>(B) - T; }
    // Inside or on the frame: the rule that decides whether a segment starts from a pixel.
    bool Holds(int x, int y) const { return L <= x && x <= R && T <= y && y <= B; }
};

PlotArea AreaOf(const TGraphXY& chart) {
    return {
        chart.MargeGauche(), Saturate(static_cast<long long>(chart.Width()) - chart.MargeDroite()),
        chart.MargeHaute(), Saturate(static_cast<long long>(chart.Height()) - chart.MargeBasse())};
}

// The data-to-pixel mapping, taken once from the chart's current properties. The data spans
// are formed in 64 bits so that a large count times a large scale neither wraps nor overflows.
struct Mapping {
    PlotArea area;
    long long spanX;
    long long spanY;
    int xMin;
    int yMin;

    // The difference times the pixel span first, then divided by the data span, rounded once.
    bool MapX(double x, int& px) const {
        if (spanX == 0) {
            return false;
        }
        const long double offset =
            (static_cast<long double>(x) - xMin) * area.Width() / static_cast<long double>(spanX);
        px = Saturate(area.L + static_cast<long long>(Round(offset)));
        return true;
    }
    bool MapY(double y, int& py) const {
        if (spanY == 0) {
            return false;
        }
        const long double offset =
            (static_cast<long double>(y) - yMin) * area.Height() / static_cast<long double>(spanY);
        py = Saturate(area.B - static_cast<long long>(Round(offset)));
        return true;
    }
};

Mapping MappingOf(const TGraphXY& chart) {
    return {AreaOf(chart), static_cast<long long>(chart.NbXDiv()) * chart.EchX(),
            static_cast<long long>(chart.NbYDiv()) * chart.EchY(), chart.XMin(), chart.YMin()};
}

void Line(TCanvas& canvas, long long x1, long long y1, long long x2, long long y2) {
    canvas.MoveTo(Saturate(x1), Saturate(y1));
    canvas.LineTo(Saturate(x2), Saturate(y2));
}

// The division line k of n across a span of pixels starting at start (div truncates).
long long DivisionLine(long long start, long long span, long long k, long long n) {
    return start + span * k / n;
}

} // namespace

TGraphXY::TGraphXY(QWidget* owner)
    : QWidget(owner), canvas_(&surface_, [this](const QRect& r) { update(r); }) {
    // The chart covers its whole area itself; its updates never reach the parent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves are reported with or without a button held.
    setMouseTracking(true);
    resize(320, 320);
    traces_[0] = std::make_unique<TTrace>();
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
    traces_[i]->Points.push_back({x, y});

    TCanvas& canvas = Canvas();
    const Mapping mapping = MappingOf(*this);
    const int x0 = Round(lastPixels_[i].X);
    const int y0 = Round(lastPixels_[i].Y);
    canvas.MoveTo(x0, y0);
    canvas.Pen = TPen{traceColors_[i], traceWidths_[i], TPenStyle::Solid};
    int x1 = 0;
    int y1 = 0;
    if (!mapping.MapX(x, x1) || !mapping.MapY(y, y1)) {
        noPreviousPixel_[i] = true;
        return;
    }
    if (!noPreviousPixel_[i] && mapping.area.Holds(x0, y0)) {
        canvas.LineTo(x1, y1);
    }
    lastPixels_[i] = TPixelPos{static_cast<double>(x1), static_cast<double>(y1)};
    noPreviousPixel_[i] = false;
}

void TGraphXY::ClearTrace(int i) {
    if (i >= 0 && i < nbTrace_) {
        traces_[i]->Points.clear();
        traces_[i]->Points.shrink_to_fit();
    }
}

bool TGraphXY::MapX(double x, int& px) const {
    return MappingOf(*this).MapX(x, px);
}

bool TGraphXY::MapY(double y, int& py) const {
    return MappingOf(*this).MapY(y, py);
}

void TGraphXY::Paint() {
    Rebuild();
    update();
}

void TGraphXY::Repaint() {
    Rebuild();
    repaint();
}

void TGraphXY::Invalidate() {
    stale_ = true;
    update();
}

void TGraphXY::EnsureSurface() {
    if (surface_.size() == size()) {
        return;
    }
    surface_ = QImage(size(), QImage::Format_RGB32);
    surface_.fill(ToQColor(backColor_));
    stale_ = true;
}

void TGraphXY::Rebuild() {
    EnsureSurface();
    const int w = width();
    const int h = height();
    const PlotArea area = AreaOf(*this);

    // Composed apart and copied in one go, so the surface never holds a half-drawn chart.
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(ToQColor(backColor_));
    TCanvas canvas(&picture);

    canvas.Pen = TPen{backColor_, 1, TPenStyle::Solid};
    canvas.BrushColor = backColor_;
    canvas.Rectangle(0, 0, w - 1, h - 1);

    canvas.Pen.Color = gridColor_;
    canvas.Rectangle(area.L, area.T, area.R, area.B);

    DrawGrid(canvas);
    if (styleGraphique_) {
        canvas.Pen = TPen{clBlack, epaisseurAxes_, TPenStyle::Solid};
        Line(canvas, area.L, area.B, area.R, area.B);
        Line(canvas, area.L, area.B, area.L, area.T);
    }
    if (styleOscillo_) {
        DrawCross(canvas);
    }
    if (echelle_) {
        DrawScale(canvas);
    }
    DrawCaptions(canvas);
    DrawTraces(canvas);

    // The rectangle (0, 0)-(w - 1, h - 1) leaves the right-most column and bottom row alone.
    TCanvas(&surface_).CopyRect(QRect(0, 0, w - 1, h - 1), picture, QRect(0, 0, w - 1, h - 1));
    stale_ = false;
    ++paintCount_;
}

void TGraphXY::DrawGrid(TCanvas& canvas) const {
    const PlotArea area = AreaOf(*this);
    canvas.Pen.Style = TPenStyle::Dot;
    // The frame stands for the outermost lines.
    for (int k = 1; k < nbYDiv_; ++k) {
        const long long y = DivisionLine(area.T, area.Height(), k, nbYDiv_);
        Line(canvas, area.L, y, area.R, y);
    }
    for (int k = 1; k < nbXDiv_; ++k) {
        const long long x = DivisionLine(area.L, area.Width(), k, nbXDiv_);
        Line(canvas, x, area.T, x, area.B);
    }
}

void TGraphXY::DrawCross(TCanvas& canvas) const {
    const PlotArea area = AreaOf(*this);
    // Keeps the colour and width left by the grid or the axes.
    canvas.Pen.Style = TPenStyle::Solid;
    const long long yc = area.T + Round(area.Height() / 2.0L);
    const long long xc = area.L + Round(area.Width() / 2.0L);
    Line(canvas, area.L, yc, area.R, yc);
    Line(canvas, xc, area.T, xc, area.B);

    // Five small ticks per division, counted from its start; the fifth falls on the next line.
    for (int j = 0; j < nbXDiv_; ++j) {
        const long long start = DivisionLine(area.L, area.Width(), j, nbXDiv_);
        const long double step = area.Width() / (static_cast<long double>(nbXDiv_) * 5);
        for (int k = 1; k <= 5; ++k) {
            const long long x = Round(step * k) + start;
            Line(canvas, x, yc - 4, x, yc + 4);
        }
    }
    canvas.Pen.Width = 3;
    for (int j = 1; j < nbXDiv_; ++j) {
        const long long x = DivisionLine(area.L, area.Width(), j, nbXDiv_);
        Line(canvas, x, yc - 4, x, yc + 4);
    }
    canvas.Pen.Width = 1;
    for (int j = 0; j < nbYDiv_; ++j) {
        const long long start = DivisionLine(area.T, area.Height(), j, nbYDiv_);
        const long double step = area.Height() / (static_cast<long double>(nbYDiv_) * 5);
        for (int k = 1; k <= 5; ++k) {
            const long long y = Round(step * k) + start;
            Line(canvas, xc - 4, y, xc + 4, y);
        }
    }
    canvas.Pen.Width = 3;
    for (int j = 1; j < nbYDiv_; ++j) {
        const long long y = DivisionLine(area.T, area.Height(), j, nbYDiv_);
        Line(canvas, xc - 4, y, xc + 4, y);
    }
}

void TGraphXY::DrawScale(TCanvas& canvas) const {
    const PlotArea area = AreaOf(*this);
    canvas.Font = font_;
    canvas.BrushColor = backColor_;
    // No division, no scale (the positions divide by the count).
    if (nbXDiv_ > 0) {
        for (long long d = 0; d <= nbXDiv_; ++d) {
            const QString text = QString::number(d * echX_ + xMin_);
            const long long x =
                DivisionLine(area.L, area.Width(), d, nbXDiv_) - canvas.TextWidth(text) / 2;
            canvas.TextOut(Saturate(x), Saturate(static_cast<long long>(area.B) + 5), text);
        }
    }
    if (nbYDiv_ > 0) {
        const int h = font_.Height();
        for (long long e = 0; e <= nbYDiv_; ++e) {
            const QString text = QString::number(e * echY_ + yMin_);
            const long long x = static_cast<long long>(area.L) - 5 - canvas.TextWidth(text);
            const long long y = area.B - area.Height() * e / nbYDiv_ + h / 2 - 2;
            canvas.TextOut(Saturate(x), Saturate(y), text);
        }
    }
}

void TGraphXY::DrawCaptions(TCanvas& canvas) const {
    const PlotArea area = AreaOf(*this);
    const std::pair<const QString*, TPositionCaption> captions[] = {
        {&caption_, positionCaption_}, {&caption2_, positionCaption2_}};
    for (const auto& [text, position] : captions) {
        if (text->isEmpty()) {
            continue;
        }
        canvas.Font = font_;
        canvas.BrushColor = backColor_;
        const long long w = canvas.TextWidth(*text);
        const long long h = font_.Height();
        const long long y = position < BottomLeft ? area.T + 2LL : area.B - 4LL + h;
        long long x = area.L + 4LL;
        if (position % 3 == 1) {
            x = (static_cast<long long>(area.R) + area.L - w) / 2;
        } else if (position % 3 == 2) {
            x = area.R - 4LL - w;
        }
        canvas.TextOut(Saturate(x), Saturate(y), *text);
    }
}

void TGraphXY::DrawTraces(TCanvas& canvas) {
    const Mapping mapping = MappingOf(*this);
    const bool mappable = mapping.spanX != 0 && mapping.spanY != 0;
    for (int i = 0; i < nbTrace_; ++i) {
        const std::vector<TTracePoint>& points = traces_[i]->Points;
        if (!mappable || points.empty()) {
            // Nothing of this trace is on screen: its next PlotPoint starts a new run.
            noPreviousPixel_[i] = true;
            continue;
        }
        canvas.Pen = TPen{traceColors_[i], traceWidths_[i], TPenStyle::Solid};
        int px = 0;
        int py = 0;
        for (std::size_t n = 0; n < points.size(); ++n) {
            const int previousX = px;
            const int previousY = py;
            mapping.MapX(points[n].X, px);
            mapping.MapY(points[n].Y, py);
            if (n > 0 && mapping.area.Holds(previousX, previousY)) {
                canvas.LineTo(px, py);
            } else {
                canvas.MoveTo(px, py);
            }
        }
        lastPixels_[i] = TPixelPos{static_cast<double>(px), static_cast<double>(py)};
        noPreviousPixel_[i] = false;
    }
}

void TGraphXY::paintEvent(QPaintEvent* event) {
    if (stale_ || surface_.size() != size()) {
        Rebuild();
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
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
