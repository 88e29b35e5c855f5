// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Accessibility.h"

#include "ui/windows/ScrollingPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The about window's text: read as a whole, its empty spacing lines left out.
class ScrollingTextAccessible : public QAccessibleWidget {
public:
    explicit ScrollingTextAccessible(ScrollingPanel* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // A name set on the widget itself wins; the lines stand in only when there is none.
        if (text.isEmpty() && t == QAccessible::Name) {
            QStringList lines = static_cast<ScrollingPanel*>(widget())->Lines();
            lines.removeAll(QString());
            text = lines.join(QLatin1Char('\n'));
        }
        return text;
    }
};

// Qt offers an object's class name, then those of its base classes, until a factory answers;
// nullptr passes on the classes not handled here. The casts rest on the name matched, so each name
// must stay that of the class it is cast to.
QAccessibleInterface* AccessibleWidget(const QString& className, QObject* object) {
    if (className == QLatin1String("TGraphXY") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    }
    if (className == QLatin1String("ScrollingPanel")) {
        return new ScrollingTextAccessible(static_cast<ScrollingPanel*>(object));
    }
    return nullptr;
}

} // namespace

void InstallAccessibleWidgets() {
    static bool installed = false;
    // Later calls do nothing, so any window may call this without knowing whether another already
    // has.
    if (!installed) {
        installed = true;
        QAccessible::installFactory(AccessibleWidget);
    }
}
