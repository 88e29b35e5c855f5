// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordingQuestions.h"

#include "capture/SigrokMetadata.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Asks the user, in modal dialogs, for what a recording does not tell. AskSampleRate asks again
// until the text parses as a rate; AskChannels instead disables OK while the answer is unusable,
// so it needs no second round. Both block until answered, return nullopt on a cancel and keep
// nothing between calls.
std::optional<double> AskSampleRate(QWidget* parent, const QString& why) {
    QString prompt = why + QStringLiteral("\n\nFréquence d'échantillonnage de l'enregistrement "
                                          "(200000, 200kHz, 1,5MHz) :");
    // Kept outside the loop so that a refused entry comes back in the field to be corrected.
    QString typed;
    for (;;) {
        bool given = false;
        typed = QInputDialog::getText(parent, QStringLiteral("Fréquence d'échantillonnage"), prompt,
                                      QLineEdit::Normal, typed, &given);
        if (!given) {
            return std::nullopt;
        }
        // A decimal comma becomes a point in a copy: "1,5MHz" is parsed as "1.5MHz", while typed
        // keeps the comma for the next round. A comma is thus never a thousands separator.
        const std::optional<double> rate =
            capture::ParseSampleRate(QString(typed).replace(',', '.').toStdString());
        if (rate) {
            return rate;
        }
        // From the second round on, this message replaces the reason for asking.
        prompt = QStringLiteral("« %1 » n'est pas une fréquence : tapez par exemple 200000, "
                                "200kHz ou 1,5MHz.")
                     .arg(typed);
    }
}

std::optional<std::pair<int, int>> AskChannels(QWidget* parent, const QString& why,
                                               const QStringList& channels) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Canaux de SCL et de SDA"));
    auto* reason = new QLabel(why, &dialog);
    reason->setWordWrap(true);
    reason->setTextFormat(Qt::PlainText);
    auto* scl = new QComboBox(&dialog);
    auto* sda = new QComboBox(&dialog);
    scl->addItems(channels);
    sda->addItems(channels);
    // Starting on two different channels makes OK available at once. With a single channel both
    // boxes stay on index 0 and only Cancel is left.
    sda->setCurrentIndex(channels.size() > 1 ? 1 : 0);
    auto* form = new QFormLayout;
    // The two names share their S, so the keyboard shortcuts are on C and D.
    form->addRow(QStringLiteral("S&CL :"), scl);
    form->addRow(QStringLiteral("S&DA :"), sda);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // SCL and SDA are two lines: the same channel for both is no choice.
    const auto check = [&] {
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(scl->currentIndex() != sda->currentIndex());
    };
    QObject::connect(scl, QOverload<int>::of(&QComboBox::currentIndexChanged), &dialog, check);
    QObject::connect(sda, QOverload<int>::of(&QComboBox::currentIndexChanged), &dialog, check);
    // The signals tell of later changes only, so the starting state is checked by hand.
    check();
    auto* page = new QVBoxLayout(&dialog);
    page->addWidget(reason);
    page->addLayout(form);
    page->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // These are positions in channels, not the channel numbers shown in its texts.
    return std::pair{scl->currentIndex(), sda->currentIndex()};
}
