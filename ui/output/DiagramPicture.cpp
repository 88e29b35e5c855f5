// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramPicture.h"

#include "ui/output/DiagramSource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

QImage DiagramImage(const DiagramSource& source, int scale) {
    scale = std::max(scale, 1);
    if (scale == 1) {
        const QImage own = source.Picture();
        if (!own.isNull()) {
            return own;
        }
    }
    QImage picture(source.Size() * scale, QImage::Format_RGB32);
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
    const QImage picture = DiagramImage(source, 1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
}
