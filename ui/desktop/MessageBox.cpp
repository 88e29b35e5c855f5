// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/MessageBox.h"

#include "ui/desktop/AppSetup.h"

#include <QMessageBox>

namespace {
// Built at the first call, so it exists whichever file's initialisation asks first.
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}
} // namespace

void ShowMessage(const QString& text, QWidget* parent) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

MessageSink SetMessageSink(MessageSink sink) {
    // A moved-from std::function has an unspecified state, so the next line must assign it.
    MessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
