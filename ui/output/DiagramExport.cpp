// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramExport.h"

#include "ui/desktop/MessageBox.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/FileChooser.h"
#include "ui/windows/Unit1.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

struct FileKind {
    QString Title;
    QString Name;
    QStringList Filters;
    bool Pictures;
};

const FileKind& ImageFiles() {
    static const FileKind kind{QStringLiteral("Enregistrer l'image du chronogramme"),
                               QStringLiteral("chronogramme"),
                               {QStringLiteral("Image PNG (*.png)"),
                                QStringLiteral("Image vectorielle SVG (*.svg)"),
                                QStringLiteral("Document PDF (*.pdf)")},
                               true};
    return kind;
}

const FileKind& SignalFiles() {
    static const FileKind kind{QStringLiteral("Exporter les signaux"),
                               QStringLiteral("signaux"),
                               {QStringLiteral("Signaux pour analyseur logique VCD (*.vcd)"),
                                QStringLiteral("Signaux pour WaveDrom WaveJSON (*.json)")},
                               false};
    return kind;
}

// The menu's actions and what keeps them in step with the window.
class DiagramExport : public QObject {
public:
    explicit DiagramExport(TForm1& window)
        : QObject(&window), window_(window), copyButton_(window.Button8) {
        saveImage_ = MakeAction(QStringLiteral("Enregistrer l'image…"),
                                QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(ImageFiles()); });
        exportSignals_ =
            MakeAction(QStringLiteral("Exporter les signaux…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                       [this] { Save(SignalFiles()); });
        // Right-clicking a label or a chart of the area reaches the group box.
        window.GroupBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
        copyButton_->installEventFilter(this);
        // An entry field would take Ctrl+E for itself on some desktops.
        for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
            field->installEventFilter(this);
        }
        connect(&window, &TForm1::RunStarted, this, [this] {
            runStarted_ = true;
            UpdateActions();
        });
        UpdateActions();
    }

protected:
    // Reaches only the watched controls, which the window may be tearing down meanwhile.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == copyButton_ && event->type() == QEvent::EnabledChange) {
            UpdateActions();
        }
        if (event->type() == QEvent::ShortcutOverride) {
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            if (pressed == saveImage_->shortcut() || pressed == exportSignals_->shortcut()) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    template <typename Handler>
    QAction* MakeAction(const QString& text, const QKeySequence& shortcut, Handler handler) {
        auto* action = new QAction(text, this);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        window_.GroupBox1->addAction(action);
        return action;
    }

    void UpdateActions() {
        const bool copyAvailable = copyButton_->isEnabled();
        saveImage_->setEnabled(copyAvailable);
        exportSignals_->setEnabled(copyAvailable && runStarted_);
    }

    // The chosen name keeps its extension when it names one of the kind's formats, else it
    // takes the selected filter's.
    static QString WithExtension(const FileChoice& choice, const FileKind& kind) {
        const std::optional<DiagramFormat> format = FormatOfFile(choice.Path);
        if (format && IsPicture(*format) == kind.Pictures) {
            return choice.Path;
        }
        QString extension = FilterExtension(choice.Filter);
        if (extension.isEmpty()) {
            extension = FilterExtension(kind.Filters.constFirst());
        }
        return choice.Path + QLatin1Char('.') + extension;
    }

    void Save(const FileKind& kind) {
        const QString suggested = QDir(folder_).filePath(
            kind.Name + QLatin1Char('.') + FilterExtension(kind.Filters.constFirst()));
        const FileChoice choice = ChooseFile(&window_, {kind.Title, kind.Filters, suggested});
        if (choice.Path.isEmpty()) {
            return;
        }
        const QString path = WithExtension(choice, kind);
        const QString error = SaveDiagramFile(window_, path, *FormatOfFile(path));
        if (!error.isEmpty()) {
            ShowMessage(error, &window_);
            return;
        }
        folder_ = QFileInfo(path).absolutePath();
    }

    TForm1& window_;
    // "Copie presse papiers": the saves follow its state.
    QPushButton* copyButton_;
    QAction* saveImage_ = nullptr;
    QAction* exportSignals_ = nullptr;
    bool runStarted_ = false;
    // Where the next dialog opens: the folder of the last file saved.
    QString folder_ = QDir::homePath();
};

} // namespace

void InstallDiagramExport(TForm1& window) {
    new DiagramExport(window);
}
