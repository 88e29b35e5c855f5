// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/MainWindowDiagram.h"

#include "ui/output/DiagramExport.h"
#include "ui/output/DiagramPicture.h"
#include "ui/windows/MainWindowSignals.h"
#include "ui/windows/Unit1.h"

#include <QEvent>
#include <QPainter>
#include <QTransform>

namespace {

// The controls of the chronogram area, bottom first as they are stacked (where a lane label
// and a chart overlap, the chart lies on top), each with its place in the picture.
template <typename Draw> void ForEachControl(TForm1& window, Draw draw) {
    const QRect area = window.DiagramRect();
    const QPoint origin = area.topLeft() - window.GroupBox1->pos();
    for (QObject* child : window.GroupBox1->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || !control->isVisibleTo(&window) ||
            !QRect(QPoint(0, 0), area.size()).intersects(control->geometry().translated(-origin))) {
            continue;
        }
        draw(control, control->pos() - origin);
    }
}

// Keeps the save menu in step with "Copie presse papiers" and with the runs.
class SaveMenuAvailability : public QObject {
public:
    SaveMenuAvailability(TForm1& window, DiagramSaveMenu& menu)
        : QObject(&menu), copyButton_(window.Button8), menu_(menu) {
        copyButton_->installEventFilter(this);
        connect(&window, &TForm1::RunStarted, this, [this] {
            runStarted_ = true;
            Update();
        });
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == copyButton_ && event->type() == QEvent::EnabledChange) {
            Update();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Update() {
        const bool copyAvailable = copyButton_->isEnabled();
        menu_.SetAvailable(copyAvailable, copyAvailable && runStarted_);
    }

    QPushButton* copyButton_;
    DiagramSaveMenu& menu_;
    bool runStarted_ = false;
};

} // namespace

QSize MainWindowDiagram::Size() const {
    return window_.DiagramRect().size();
}

void MainWindowDiagram::Paint(QPainter& painter, double scale, bool snap) const {
    // Lane captions, title and status line: Qt draws them at the painter's resolution.
    ForEachControl(window_, [&](QWidget* control, QPoint at) {
        PaintControl(painter, *control, at, scale, snap);
    });
}

QImage MainWindowDiagram::Picture() const {
    // On a screen at 100 %, the window's own pixels; on a scaled one the area is drawn anew.
    return window_.devicePixelRatioF() == 1.0 ? window_.GrabDiagram() : QImage();
}

BusSignals MainWindowDiagram::Signals() const {
    return RunBusSignals(window_.State);
}

SequenceDescription MainWindowDiagram::Description() const {
    return DescribeRun(window_.State);
}

void InstallMainWindowSaveMenu(TForm1& window) {
    DiagramSaveMenu* menu =
        InstallDiagramExport(*window.GroupBox1, std::make_unique<MainWindowDiagram>(window));
    new SaveMenuAvailability(window, *menu);
}
