// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Letting Qt deliver what is pending (paints, updates) before a test looks at a widget.
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

inline void Settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// Shows the widget and waits until its window is exposed and has painted.
inline void ShowAndSettle(QWidget& widget) {
    widget.show();
    QWidget* window = widget.window();
    for (int i = 0; i < 200 && !(window->windowHandle() && window->windowHandle()->isExposed());
         ++i) {
        QCoreApplication::processEvents();
    }
    Settle();
}
