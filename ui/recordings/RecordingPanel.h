// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/recordings/RecordingAnalysis.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTreeView;
class QTreeWidget;
class RecordingList;

// A recording beside the workshop's lanes: how it was read (the file, the channels chosen
// and how, the rate, the speed), its transactions, and the timing verdicts of the one
// chosen with what a logic recording cannot measure. "Rejouer idéal" asks for the chosen
// transaction in the notation, at ideal timing; the button says why when it cannot.
class RecordingPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecordingPanel(QWidget* parent = nullptr);

    // Lists the analysis's transactions; none chosen yet.
    void SetAnalysis(std::shared_ptr<const RecordingAnalysis> analysis);
    const RecordingAnalysis* Analysis() const { return analysis_.get(); }
    // Selects the row, and shows its verdicts and whether it replays.
    void Choose(int row);
    int Chosen() const { return chosen_; }

    QLabel* ChoiceLine = nullptr;
    QTreeView* TransactionsView = nullptr;
    RecordingList* Transactions = nullptr;
    QLabel* SpeedLine = nullptr;
    QTreeWidget* VerdictTable = nullptr;
    QLabel* RiseTimesLine = nullptr;
    QPushButton* IdealButton = nullptr;
    // Why "Rejouer idéal" is disabled, while it is.
    QLabel* IdealReason = nullptr;

signals:
    // A row was chosen (clicked, even if it was already, or reached by the keys); a row was
    // played (double-click, Entrée).
    void RowChosen(int row);
    void RowPlayed(int row);
    void IdealAsked();

private:
    void ShowVerdicts(int row);

    std::shared_ptr<const RecordingAnalysis> analysis_;
    int chosen_ = -1;
};

// "« ds3231.sr » : session sigrok, 1 MHz, … SCL est le canal … ; vitesse trouvée d'après
// l'horloge de chaque transaction."
QString ChoiceLineOf(const RecordingAnalysis& analysis, const RecordingWords& words);
