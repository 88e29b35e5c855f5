// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramPicture.h"

#include "ui/windows/Unit1.h"

#include <QPainter>
#include <QTransform>

namespace {

// The controls of the chronogram area, bottom first as they are stacked (where a lane label
// and a chart overlap, the chart lies on top), each with its place in the picture.
template <typename Draw> void ForEachControl(TForm1& window, Draw draw) {
    const QRect area = window.DiagramRect();
    const QPoint origin = area.topLeft() - window.GroupBox1->pos();
    for (QObject* child : window.GroupBox1->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || !control->isVisibleTo(&window) ||
            !QRect(QPoint(0, 0), area.size()).intersects(control->geometry().translated(-origin))) {
            continue;
        }
        draw(control, control->pos() - origin);
    }
}

// Draws the area on painter, whose current origin is the area's top-left corner, at scale
// device pixels per logical pixel (snap: a bitmap, straight edges on whole pixels).
void DrawArea(TForm1& window, QPainter& painter, double scale, bool snap) {
    ForEachControl(window, [&](QWidget* control, QPoint at) {
        if (auto* chart = qobject_cast<TGraphXY*>(control)) {
            painter.save();
            if (snap) {
                // The chart places its edges on the device's pixels: it draws in them.
                QTransform device = painter.worldTransform();
                device.translate(at.x(), at.y());
                device.scale(1.0 / scale, 1.0 / scale);
                painter.setWorldTransform(device);
            } else {
                painter.translate(at);
            }
            chart->PaintOn(painter, scale, snap);
            painter.restore();
            return;
        }
        // Lane captions, title and status line: Qt draws them at the painter's resolution.
        control->render(&painter, at, QRegion(QRect(QPoint(0, 0), control->size())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
}

} // namespace

QSize DiagramSize(const TForm1& window) {
    return window.DiagramRect().size();
}

QImage DiagramImage(TForm1& window, int scale) {
    scale = std::max(scale, 1);
    // At 1x on a screen at 100 %, the window's own pixels.
    if (scale == 1 && window.devicePixelRatioF() == 1.0) {
        return window.GrabDiagram();
    }
    const QSize size = DiagramSize(window);
    QImage picture(size * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        DrawArea(window, painter, scale, true);
    }
    picture.setDevicePixelRatio(1);
    return picture;
}

void PaintDiagram(TForm1& window, QPainter& painter) {
    painter.save();
    DrawArea(window, painter, 1.0, false);
    painter.restore();
}
