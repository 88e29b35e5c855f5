// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the program asks when it saves a file: the dialog's title, its filters ("Image PNG
// (*.png)"), the first of which is selected, and the path it proposes.
struct FileRequest {
    QString Title;
    QStringList Filters;
    QString SuggestedPath;
};

// The path chosen (empty when the user cancelled) and the filter selected with it.
struct FileChoice {
    QString Path;
    QString Filter;
};

// The extension that a filter names ("png" for "Image PNG (*.png)"), empty if none.
QString FilterExtension(const QString& filter);

// Every file the program saves is chosen here: a modal file dialog. Tests swap the chooser
// for one that answers at once, so nothing blocks.
FileChoice ChooseFile(QWidget* parent, const FileRequest& request);

using FileChooser = std::function<FileChoice(const FileRequest&)>;
// Replaces the chooser (an empty one restores the dialog); returns the previous one.
FileChooser SetFileChooser(FileChooser chooser);
