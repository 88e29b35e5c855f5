// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

class DiagramSource;
struct DiagramFileKind;
class QAction;
class QWidget;

// Saving a window's diagram without touching its layout: a context menu on the diagram area
// ("Enregistrer l'image…", "Exporter les signaux…") and the shortcuts Ctrl+S and Ctrl+E,
// which the window's entry fields leave to it. A file dialog chooses the file and its
// extension the format; a file that cannot be written is reported in a message box.
class DiagramSaveMenu : public QObject {
public:
    DiagramSaveMenu(QWidget& area, std::unique_ptr<DiagramSource> source);
    ~DiagramSaveMenu() override;

    // Whether the picture and the signals can be saved now (both are at first).
    void SetAvailable(bool picture, bool signalFiles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Handler>
    QAction* MakeAction(const QString& text, const QKeySequence& shortcut, Handler handler);
    void Save(const DiagramFileKind& kind);

    QWidget& area_;
    std::unique_ptr<DiagramSource> source_;
    QAction* saveImage_ = nullptr;
    QAction* exportSignals_ = nullptr;
    // Where the next dialog opens: the folder of the last file saved.
    QString folder_;
};

// Installs the menu on area (any widget of any window) for source; the menu lives as long
// as area.
DiagramSaveMenu* InstallDiagramExport(QWidget& area, std::unique_ptr<DiagramSource> source);
