// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/windows/ScrollingPanel.h"

#include <QDialog>

// The about window: the product's name, date, version and contact lines scrolling through
// the whole window while it is shown.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int OuterWidth = 247;
    static constexpr int OuterHeight = 194;

    explicit TAboutBox(QWidget* parent = nullptr);

    // Every resize request is answered with the window's own outer size.
    bool FormCanResize(int& newWidth, int& newHeight);
    void FormShow();
    void FormClose();

    ScrollingPanel* SecretPanel1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
