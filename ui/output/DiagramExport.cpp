// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramExport.h"

#include "ui/desktop/MessageBox.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/DiagramSource.h"
#include "ui/output/FileChooser.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

// A kind of file the menu saves: the dialog's title, the name it proposes, its filters.
struct DiagramFileKind {
    QString Title;
    QString Name;
    // The order matters and the list must not be empty: the first filter gives the proposed name
    // its extension, and stands in when the chosen filter yields none.
    QStringList Filters;
    // Compared with IsPicture for the format of the chosen name, so that a picture's extension is
    // not kept for signals, nor the reverse.
    bool Pictures;
};

namespace {

const DiagramFileKind& ImageFiles() {
    static const DiagramFileKind kind{QStringLiteral("Enregistrer l'image du chronogramme"),
                                      QStringLiteral("chronogramme"),
                                      {QStringLiteral("Image PNG (*.png)"),
                                       QStringLiteral("Image vectorielle SVG (*.svg)"),
                                       QStringLiteral("Document PDF (*.pdf)")},
                                      true};
    return kind;
}

const DiagramFileKind& SignalFiles() {
    static const DiagramFileKind kind{QStringLiteral("Exporter les signaux"),
                                      QStringLiteral("signaux"),
                                      {QStringLiteral("Signaux pour analyseur logique VCD (*.vcd)"),
                                       QStringLiteral("Signaux pour WaveDrom WaveJSON (*.json)")},
                                      false};
    return kind;
}

// The chosen name keeps its extension when it names one of the kind's formats, else it
// takes the selected filter's.
QString WithExtension(const FileChoice& choice, const DiagramFileKind& kind) {
    const std::optional<DiagramFormat> format = FormatOfFile(choice.Path);
    // In the signals dialog, "bus.png" names a known format but a picture, so it is not kept: with
    // the VCD filter it becomes "bus.png.vcd".
    if (format && IsPicture(*format) == kind.Pictures) {
        return choice.Path;
    }
    QString extension = FilterExtension(choice.Filter);
    if (extension.isEmpty()) {
        extension = FilterExtension(kind.Filters.constFirst());
    }
    // Added, never substituted: "essai.v2" under the PNG filter becomes "essai.v2.png", the dot in
    // the name being no sign of a format.
    return choice.Path + QLatin1Char('.') + extension;
}

} // namespace

DiagramSaveMenu::DiagramSaveMenu(QWidget& area, std::unique_ptr<DiagramSource> source)
    : QObject(&area), area_(area), source_(std::move(source)), folder_(QDir::homePath()) {
    saveImage_ = MakeAction(QStringLiteral("Enregistrer l'image…"),
                            QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(ImageFiles()); });
    exportSignals_ =
        MakeAction(QStringLiteral("Exporter les signaux…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   [this] { Save(SignalFiles()); });
    // Right-clicking any control of the area reaches the area.
    area.setContextMenuPolicy(Qt::ActionsContextMenu);
    // An entry field would take Ctrl+E for itself on some desktops.
    for (QLineEdit* field : area.window()->findChildren<QLineEdit*>()) {
        // Only the fields that exist now are watched, so the menu has to be installed once the
        // window has its entry fields.
        field->installEventFilter(this);
    }
}

// Defined here, where DiagramSource is a complete type, as the unique_ptr needs to delete it; the
// header only declares it.
DiagramSaveMenu::~DiagramSaveMenu() = default;

void DiagramSaveMenu::SetAvailable(bool picture, bool signalFiles) {
    // A disabled action ignores its shortcut too, yet eventFilter still keeps the keys from the
    // fields.
    saveImage_->setEnabled(picture);
    exportSignals_->setEnabled(signalFiles);
}

// Reaches only the watched fields, which the window may be tearing down meanwhile.
bool DiagramSaveMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        if (pressed == saveImage_->shortcut() || pressed == exportSignals_->shortcut()) {
            // Qt first offers a shortcut's keys to the focused widget, and accepting them there
            // would make them plain typing. Left ignored, and hidden from the field by returning
            // true, they go on to the action.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

template <typename Handler>
QAction* DiagramSaveMenu::MakeAction(const QString& text, const QKeySequence& shortcut,
                                     Handler handler) {
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
    // Being on the area puts the action in its context menu and also makes its shortcut work
    // throughout the window.
    area_.addAction(action);
    return action;
}

// Runs one save from dialog to file. A cancelled dialog, known by its empty path, ends it
// silently; a failure shows its message and leaves folder_ as it was.
void DiagramSaveMenu::Save(const DiagramFileKind& kind) {
    QWidget* window = area_.window();
    const QString suggested = QDir(folder_).filePath(kind.Name + QLatin1Char('.') +
                                                     FilterExtension(kind.Filters.constFirst()));
    const FileChoice choice = ChooseFile(window, {kind.Title, kind.Filters, suggested});
    if (choice.Path.isEmpty()) {
        return;
    }
    const QString path = WithExtension(choice, kind);
    // The format is dereferenced unchecked: this relies on WithExtension returning a name whose
    // extension FormatNamed knows, so a filter added to a kind needs its format there as well.
    const QString error = SaveDiagramFile(*source_, path, *FormatOfFile(path));
    if (!error.isEmpty()) {
        ShowMessage(error, window);
        return;
    }
    folder_ = QFileInfo(path).absolutePath();
}

DiagramSaveMenu* InstallDiagramExport(QWidget& area, std::unique_ptr<DiagramSource> source) {
    return new DiagramSaveMenu(area, std::move(source));
}
