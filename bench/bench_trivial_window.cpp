// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a trivial Qt program that shows one empty window of the main
// window's size and leaves once its first paint has been handled. Run under hyperfine beside
// bench_startup, which does the same with Trameline's three windows.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>

namespace {

class EmptyWindow : public QWidget {
protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Paint) {
            // The figure ends at the first paint: tearing down is not part of it.
            std::_Exit(0);
        }
        return handled;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    EmptyWindow window;
    window.setFixedSize(779, 691); // the main window's client area
    window.show();
    return app.exec();
}
