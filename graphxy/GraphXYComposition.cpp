// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's picture, composed on its surface from the state that a paint records: put off
// while the chart's window is not shown, so that setting several properties in a row composes
// the picture once; the background kept until a property that shapes it changes; the traces
// walked point by point on top.
#include "graphxy/GraphXY.h"
#include "graphxy/TraceWalk.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

// A chart inside a window that is not shown (a window being built sets property after
// property) puts its picture off until it is needed; a chart on its own composes at once.
bool TGraphXY::ComposesLater() const {
    return parentWidget() != nullptr && !isVisible();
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
    const TChartMapping mapping = MappingOf(painted_.Look);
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
    const TChartMapping mapping = MappingOf(painted_.Look);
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
    const TChartMapping mapping = MappingOf(look);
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
