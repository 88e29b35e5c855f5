/*
 * Hands out the window's diagram as a size, an image or a drawing at the painter's origin.
 */
#include "ui/DiagramPicture.h"

#include "ui/Unit1.h"

#include <QPainter>

QSize DiagramSize(const TForm1& window) {
    return window.DiagramRect().size();
}

QImage DiagramImage(TForm1& window, int scale) {
    const QImage picture = window.GrabDiagram();
    if (scale <= 1) {
        return picture;
    }
    // At scale 3, 200 by 100 pixels become 600 by 300.
    return picture.scaled(picture.size() * scale);
}

void PaintDiagram(TForm1& window, QPainter& painter) {
    painter.drawImage(0, 0, window.GrabDiagram());
}
