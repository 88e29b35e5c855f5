// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QWidget;

// What the window asks where a recording cannot be read without the user: its sample rate
// (the file has none, or one that cannot be right), and which channels are SCL and SDA
// (neither their names nor their behaviour tell). Both say why they ask; nullopt when the
// user gives up.

// The rate in Hz, typed as the command line's --rate takes it ("1MHz", "200 kHz").
std::optional<double> AskSampleRate(QWidget* parent, const QString& why);
// The indices in channels chosen for SCL and for SDA (two different ones).
std::optional<std::pair<int, int>> AskChannels(QWidget* parent, const QString& why,
                                               const QStringList& channels);
