// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/a_propos.h"

#include "ui/desktop/AppSetup.h"
#include "ui/windows/Accessibility.h"
#include "ui/windows/WindowFrame.h"

// Builds a fixed-size dialog filled by one panel that scrolls the text lines. The constructor only
// prepares the panel. showEvent starts it through FormShow and hideEvent stops it through
// FormClose, so it is active only between the two.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("A propos"));
    setFont(WindowFont());
    int width = 0;
    int height = 0;
    // FormCanResize replaces both zeros with the outer size, 247 by 194, which leaves a client
    // area of 231 by 155.
    FormCanResize(width, height);
    setFixedSize(ClientWidth(width), ClientHeight(height));

    InstallAccessibleWidgets();
    SecretPanel1 = new ScrollingPanel(this);
    // Must follow setFixedSize: rect() is read once here, and the panel is not resized later.
    SecretPanel1->setGeometry(rect()); // fills the client area
    SecretPanel1->SetColor(QColor(0xFF, 0xFF, 0xE1));
    QPalette text = SecretPanel1->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    SecretPanel1->setPalette(text);
    SecretPanel1->setFont(WindowFont());
    SecretPanel1->SetCycled(true);
    SecretPanel1->SetInterval(50);
    SecretPanel1->SetLines({
        QStringLiteral("Nom du Produit : TRAMELINE"),
        QString(),
        QStringLiteral("Création : 17-09-2011"),
        QString(),
        QStringLiteral("Version 1"),
        QString(),
        QStringLiteral("Contact : trameline@example.org"),
        QString(),
        QStringLiteral("Web : https://trameline.example.org"),
    });
}

bool TAboutBox::FormCanResize(int& newWidth, int& newHeight) {
    newWidth = OuterWidth;
    newHeight = OuterHeight;
    return true;
}

void TAboutBox::FormShow() {
    SecretPanel1->SetActive(true);
}

void TAboutBox::FormClose() {
    SecretPanel1->SetActive(false);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at each show, so a window that was dragged away opens in the centre again.
    CentreOnScreen(this);
    FormShow();
}

// Hiding covers every way the window closes: the close box, Escape, or the program.
void TAboutBox::hideEvent(QHideEvent* event) {
    FormClose();
    QDialog::hideEvent(event);
}
