// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/DesktopIntegration.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

namespace {

class ReturnClicksFocusedButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            return false;
        }
        // Shift+Return, Ctrl+Enter and the like stay free for shortcuts.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        if (button->autoDefault() || button->isDefault()) {
            return false; // QPushButton clicks these itself
        }
        // Space clicks once however long it is held; so does Return.
        if (!key->isAutoRepeat() && button->isEnabled()) {
            button->click();
        }
        return true;
    }
};

} // namespace

QString DesktopId() {
    return QStringLiteral("org.example.trameline");
}

// One file a size, in the sizes that desktop/render-icons.sh renders (":/icons/16x16/...").
// The size is given with each file, read from its folder's name, so that no file is read
// before the icon is drawn at that size.
QIcon ApplicationIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const int side = size.section(QLatin1Char('x'), 0, 0).toInt();
        icon.addFile(sizes.filePath(size + QLatin1Char('/') + DesktopId() + QStringLiteral(".png")),
                     QSize(side, side));
    }
    return icon;
}

bool InstallQtFrenchTranslations(QCoreApplication& app) {
    const QString name = QStringLiteral("qtbase_fr");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return true;
    }
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void InstallReturnClicksFocusedButton(QApplication& app) {
    const QString name = QStringLiteral("ReturnClicksFocusedButton");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* filter = new ReturnClicksFocusedButton(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}
