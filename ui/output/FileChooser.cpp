// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/FileChooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// Asks where to save a file, through a replaceable function or, when none is set, a modal Qt save
// dialog. The function sits in one static shared by ChooseFile, which tests it on each call, and
// SetFileChooser, which swaps it; it starts empty, so the dialog is the default.
FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

} // namespace

QString FilterExtension(const QString& filter) {
    // Only the first pattern counts: "Images (*.png *.jpg)" gives "png", and "*.*" gives nothing,
    // as a star is no word character.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

FileChoice ChooseFile(QWidget* parent, const FileRequest& request) {
    if (Chooser()) {
        return Chooser()(request);
    }
    QFileDialog dialog(parent, request.Title, request.SuggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.Filters);
    // A name typed without an extension takes the selected filter's.
    dialog.setDefaultSuffix(FilterExtension(request.Filters.value(0)));
    // Without this, a name typed with no extension would keep the first filter's after the user
    // picks another.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterExtension(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

FileChooser SetFileChooser(FileChooser chooser) {
    FileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}
