/*
 * Gives the program its identifier and icon, and adds French Qt texts and a Return key habit to
 * the application. DesktopId also names the icon files. Each installer makes an object owned by
 * the QApplication and names it; a repeated call finds that name among the direct children and
 * adds no second translator or filter.
 */
#include "ui/DesktopIntegration.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

namespace {

// The sizes at which desktop/render-icons.sh renders the icon.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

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
        // Key_Enter is the keypad's key and arrives with KeypadModifier set, which is why the next
        // test masks that modifier out.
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
        // The key is consumed even when a repeat or a disabled button gave no click, so it does
        // not travel on to the parent widget.
        return true;
    }
};

} // namespace

QString DesktopId() {
    return QStringLiteral("org.example.trameline");
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : IconSizes) {
        // Both %1 take the size: 16 gives ":/icons/16x16/org.example.trameline.png".
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(DesktopId()),
                     QSize(size, size));
    }
    return icon;
}

bool InstallQtFrenchTranslations(QApplication& app) {
    const QString name = QStringLiteral("qtbase_fr");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return true;
    }
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deletion also removes the named child, so a later call tries the load again instead of
        // reporting success.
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
