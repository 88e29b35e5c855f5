// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message of the program goes through here: a modal box with the application's
// title, the text and an OK button. Tests swap the sink for a recorder so nothing blocks.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

using MessageSink = std::function<void(const QString&)>;
// Replaces the sink (an empty one restores the message box); returns the previous one.
MessageSink SetMessageSink(MessageSink sink);
