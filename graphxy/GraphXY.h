// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Color.h"
#include "graphxy/Canvas.h"
#include "graphxy/ChartBackground.h"
#include "graphxy/PainterSurface.h"
#include "graphxy/RasterSurface.h"
#include "graphxy/RecordingSurface.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum class TAlign { None, Top, Bottom, Left, Right, Client };

struct TTracePoint {
    double X;
    double Y;
};

// One trace: its points in data units, in the order they were added.
class TTrace {
public:
    virtual ~TTrace() = default;
    std::vector<TTracePoint> Points;
};

// The pixel at which a trace's last plotted or painted point ended (whole numbers).
struct TPixelPos {
    double X = 0;
    double Y = 0;
};

// A plotting control: up to seven traces of points in data coordinates, mapped to pixels
// inside four margins, on a dotted grid of NbXDiv x NbYDiv divisions.
//
// The picture lives on a persistent surface: a QImage of the control's size in device pixels
// (the control's size at 100 %; on a screen scaled by 150 %, its size times 1.5, rounded up),
// drawn on in logical pixels. Paint() rebuilds it whole from the stored data; PlotPoint() and
// callers drawing on Canvas() add to it; paintEvent() only copies it to the screen, so what
// is drawn between two rebuilds (a new segment, a label) stays until the next rebuild.
//
// A rebuild copies in the frame, grid, axes, scale and captions from a picture kept until a
// property that shapes them changes, then draws the traces. A chart in a window that is not
// shown yet takes each paint at once as far as its users can tell (LastPixels, what
// PlotPoint continues from, the picture it will show) but composes that picture only when it
// is first needed: a window setting up its charts property after property composes each once.
class TGraphXY : public QWidget {
    Q_OBJECT
public:
    static constexpr int TraceSlots = 8;

    explicit TGraphXY(QWidget* owner = nullptr);
    ~TGraphXY() override;

    // The drawing surface of the control, as shown on screen (brought to the control's
    // current size first, so drawing on it never lands on a surface of an old size). The
    // canvas draws in logical pixels; Surface() holds device pixels, SurfaceScale() of them
    // per logical pixel (the same at 1x).
    TCanvas& Canvas() {
        EnsureSurface();
        ComposePending();
        return canvas_;
    }
    const QImage& Surface() const {
        EnsureSurface();
        ComposePending();
        return surface_;
    }

    // Published properties. Assigning a value equal to the stored one does nothing;
    // a new value is stored and the control repaints at once (exceptions noted).
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a) { align_ = a; }
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor c);
    // Caption only invalidates: the new text shows at the next paint cycle.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    QString Caption2() const { return caption2_; }
    void SetCaption2(const QString& text);
    TPositionCaption PositionCaption() const { return positionCaption_; }
    void SetPositionCaption(TPositionCaption p);
    TPositionCaption PositionCaption2() const { return positionCaption2_; }
    void SetPositionCaption2(TPositionCaption p);
    // The colour of the trace selected by Indice, held apart from TraceColors.
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool b) { doubleBuffered_ = b; }
    bool Echelle() const { return echelle_; }
    void SetEchelle(bool b);
    bool StyleOscillo() const { return styleOscillo_; }
    void SetStyleOscillo(bool b);
    bool StyleGraphique() const { return styleGraphique_; }
    void SetStyleGraphique(bool b);
    int EchX() const { return echX_; }
    void SetEchX(int v);
    int EchY() const { return echY_; }
    void SetEchY(int v);
    // Font() gives the chart's own font: changing it directly repaints nothing.
    // SetFont() copies the given font and always repaints.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor c);
    int Height() const { return height(); }
    void SetHeight(int h);
    int Indice() const { return indice_; }
    void SetIndice(int i);
    int MargeBasse() const { return margeBasse_; }
    void SetMargeBasse(int v);
    int MargeDroite() const { return margeDroite_; }
    void SetMargeDroite(int v);
    int MargeGauche() const { return margeGauche_; }
    void SetMargeGauche(int v);
    int MargeHaute() const { return margeHaute_; }
    void SetMargeHaute(int v);
    int EpaisseurAxes() const { return epaisseurAxes_; }
    void SetEpaisseurAxes(int v);
    int NbTrace() const { return nbTrace_; }
    void SetNbTrace(int n);
    int NbXDiv() const { return nbXDiv_; }
    void SetNbXDiv(int v);
    int NbYDiv() const { return nbYDiv_; }
    void SetNbYDiv(int v);
    int XMin() const { return xMin_; }
    void SetXMin(int v);
    int YMin() const { return yMin_; }
    void SetYMin(int v);
    int Width() const { return width(); }
    void SetWidth(int w);

    // Per-trace tables, slots 0..7. Out-of-range slots read as empty/zero.
    TTrace* Traces(int i) const;
    TColor TraceColors(int i) const;
    int TraceWidths(int i) const;
    TPixelPos LastPixels(int i) const;

    // Slots 0..7; an index outside is ignored.
    void SetTraceColor(int i, TColor c);
    void SetTraceWidth(int i, int w);
    // Trace 0..NbTrace-1; an index outside is ignored.
    void AddPoint(int i, double x, double y);
    void PlotPoint(int i, double x, double y);
    void ClearTrace(int i);

    // Data-to-pixel mapping shared by PlotPoint and the paint. Returns false (and leaves
    // the pixel alone) when the data span of that axis is 0 or the value is not finite: such
    // a point is kept but has no pixel, so no segment reaches it or leaves it.
    bool MapX(double x, int& px) const;
    bool MapY(double y, int& py) const;

    // Rebuilds the whole surface from the stored data (background, frame, grid, axes,
    // cross, scale, captions, traces) and sets LastPixels.
    void Paint();
    // Immediate repaint: Paint() now, then show it at once.
    void Repaint();
    // Invalidation: the surface is rebuilt at the next paint cycle.
    void Invalidate();

    // Draws the chart as it shows now (its last paint and whatever was drawn on it since) on
    // painter, in logical pixels times scale from the painter's current origin: a bitmap at
    // another resolution (snap: straight edges on whole device pixels), a vector page.
    void PaintOn(QPainter& painter, double scale, bool snap);
    // Device pixels per logical pixel of the surface (the screen's scaling; 1 at 100 %).
    double SurfaceScale() const { return scale_; }

    // How many times the chart has been painted (for tests and measurements), and how many
    // times its picture was actually composed: a chart not shown yet composes once for
    // several paints.
    long PaintCount() const { return paintCount_; }
    long RebuildCount() const { return rebuildCount_; }

signals:
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    void DblClick();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // What a paint shows: the properties and the points of each trace at that moment.
    struct PaintedState {
        TChartLook Look;
        int NbTrace = 0;
        std::array<std::size_t, TraceSlots> Points{};
    };

    TChartLook LookNow() const;
    bool ComposesLater() const;
    void ReadScreenScale();
    void EnsureSurface() const;
    // The points of trace i that the last paint saw (kept apart if the trace was cleared).
    const std::vector<TTracePoint>& PaintedPoints(int i, std::size_t& count) const;
    void DrawPaintedTraces(TSurface& surface) const;
    void ComposeScaled() const;
    // The paint as the chart's users see it: LastPixels and what PlotPoint continues from.
    void PaintState();
    // The picture of the last paint, composed now if it was put off.
    void ComposePending() const;
    void Compose() const;
    const QImage& Background(const TChartLook& look) const;

    mutable QImage surface_;
    mutable double scale_ = 1.0;
    double screenScale_ = 1.0;
    mutable QSize surfaceSize_;
    mutable TRasterSurface raster_;
    mutable TScaledImageSurface scaled_;
    mutable TRecordingSurface recording_;
    TCanvas canvas_;
    mutable bool stale_ = true;
    mutable bool composePending_ = false;
    PaintedState painted_;
    // Points of a painted trace cleared since, which its picture still shows.
    std::array<std::vector<TTracePoint>, TraceSlots> paintedCopies_;
    std::array<bool, TraceSlots> paintedCopied_{};
    mutable QImage background_;
    mutable TChartLook backgroundLook_;
    mutable double backgroundScale_ = 1.0;
    long paintCount_ = 0;
    mutable long rebuildCount_ = 0;

    TAlign align_ = TAlign::None;
    TColor backColor_ = clNavy;
    QString caption_;
    QString caption2_;
    TPositionCaption positionCaption_ = TopLeft;
    TPositionCaption positionCaption2_ = BottomRight;
    TColor color_ = clYellow;
    bool doubleBuffered_ = false;
    bool echelle_ = true;
    bool styleOscillo_ = false;
    bool styleGraphique_ = false;
    int echX_ = 100;
    int echY_ = 100;
    TFont font_;
    TColor gridColor_ = clSilver;
    int indice_ = 0;
    int margeBasse_ = 32;
    int margeDroite_ = 32;
    int margeGauche_ = 32;
    int margeHaute_ = 32;
    int epaisseurAxes_ = 1;
    int nbTrace_ = 1;
    int nbXDiv_ = 10;
    int nbYDiv_ = 10;
    int xMin_ = -500;
    int yMin_ = -500;

    std::array<std::unique_ptr<TTrace>, TraceSlots> traces_;
    std::array<TColor, TraceSlots> traceColors_{clYellow, clLime,   clAqua,   clFuchsia,
                                                0x79A5FF, 0xFFA8C9, 0x88FFD9, clWhite};
    std::array<int, TraceSlots> traceWidths_{};
    std::array<TPixelPos, TraceSlots> lastPixels_{};
    // Set when the slot has no pixel on screen to continue from (an empty trace at the last
    // paint, or a point that could not be mapped): the next PlotPoint then draws nothing.
    std::array<bool, TraceSlots> noPreviousPixel_{};
};
