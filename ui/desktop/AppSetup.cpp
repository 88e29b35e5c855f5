// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/AppSetup.h"

#include "ui/desktop/DesktopIntegration.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
const QColor ButtonFace(0xF0, 0xF0, 0xF0);
const QColor InfoBackground(0xFF, 0xFF, 0xE1);
const QColor DisabledText(0x6D, 0x6D, 0x6D);
} // namespace

QFont WindowFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void PrepareApplication(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Window, ButtonFace);
    palette.setColor(QPalette::Button, ButtonFace);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::ToolTipBase, InfoBackground);
    // A disabled control shows grey text, as the old desktop did.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Disabled, role, DisabledText);
    }
    app.setPalette(palette);
    app.setFont(WindowFont());

    // The installed program: its icon on every window and message box, its desktop entry
    // named for the desktop (Wayland), Qt's own texts in French, Return on buttons.
    QGuiApplication::setDesktopFileName(DesktopId());
    app.setWindowIcon(ApplicationIcon());
    InstallQtFrenchTranslations(app);
    InstallReturnClicksFocusedButton(app);
}

QString ApplicationTitle() {
    return ApplicationTitleFor(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString ApplicationTitleFor(const QString& programFileName) {
    QString name = programFileName;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    return name.left(1) + name.mid(1).toLower();
}
