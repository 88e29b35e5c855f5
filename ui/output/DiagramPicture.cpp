// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramPicture.h"

#include "graphxy/GraphXY.h"
#include "ui/output/DiagramSource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTransform>
#include <QWidget>

// Turns a diagram source into pixels or painter strokes: the bitmap and the clipboard copy go
// through DiagramImage, vector output through PaintDiagram, and both end in the source's Paint
// unless it supplies its own 1x picture. PaintControl draws a single control within such a
// painting.
QImage DiagramImage(const DiagramSource& source, int scale) {
    scale = std::max(scale, 1);
    if (scale == 1) {
        const QImage own = source.Picture();
        if (!own.isNull()) {
            return own;
        }
    }
    QImage picture(source.Size() * scale, QImage::Format_RGB32);
    // Lets the source paint in logical units: at scale 2, a 608 x 650 area fills 1216 x 1300
    // pixels.
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        source.Paint(painter, scale, true);
    }
    picture.setDevicePixelRatio(1);
    return picture;
}

void PaintDiagram(const DiagramSource& source, QPainter& painter) {
    painter.save();
    source.Paint(painter, 1.0, false);
    painter.restore();
}

void CopyDiagram(const DiagramSource& source) {
    // Drawn before the clipboard is emptied.
    const QImage picture = DiagramImage(source, 1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
}

void PaintControl(QPainter& painter, QWidget& control, QPoint at, double scale, bool snap) {
    if (auto* chart = qobject_cast<TGraphXY*>(&control)) {
        painter.save();
        if (snap) {
            // The chart places its edges on the device's pixels: it draws in them.
            QTransform device = painter.worldTransform();
            device.translate(at.x(), at.y());
            // Cancels the painter's scale after the move: at scale 2, a chart at (10, 20) starts
            // on pixel (20, 40) and one unit is one pixel.
            device.scale(1.0 / scale, 1.0 / scale);
            painter.setWorldTransform(device);
        } else {
            painter.translate(at);
        }
        chart->PaintOn(painter, scale, snap);
        painter.restore();
        return;
    }
    control.render(&painter, at, QRegion(QRect(QPoint(0, 0), control.size())),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
}
