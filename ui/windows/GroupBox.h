// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A group box drawn as the layout expects it: the caption at the top left, the etched frame
// running through the middle of the caption's line, so the controls placed from y = 15
// stand clear below it. Opaque, so a change inside it never repaints the window behind.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
