// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/WorkshopTexts.h"

#include "bus/Notation.h"
#include "ui/desktop/AppSetup.h"

#include <QLabel>

namespace {

// Composes the workshop's wording and styles labels as coloured bands. Both band styles share
// StyleBand, so they differ only in their colours.
void StyleBand(QLabel& label, const QColor& background, const QColor& text) {
    label.setFont(WindowFont(16, true));
    label.setAlignment(Qt::AlignCenter);
    // A plain QLabel leaves its background unpainted, so the Window colour set below would not
    // show without this.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    label.setPalette(palette);
}

} // namespace

QString TitleOf(const bus::Sequence& transaction, bus::Speed speed) {
    // fromStdString decodes UTF-8, so the bus texts must use it for accents to survive.
    return QString::fromStdString(bus::TransactionText(transaction)) +
           QStringLiteral(" — vitesse ") + QString::fromStdString(bus::SpeedFrenchName(speed));
}

QString DataLaneName() {
    return QStringLiteral("Données");
}

void StyleTitleBand(QLabel& label) {
    StyleBand(label, QColor(0x00, 0x00, 0xFF), Qt::white);
}

void StyleStatusLine(QLabel& label) {
    StyleBand(label, QColor(0xC0, 0xC0, 0xC0), Qt::black);
}
