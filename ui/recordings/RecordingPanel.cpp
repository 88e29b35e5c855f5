// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordingPanel.h"

#include "bus/FrenchNumbers.h"
#include "ui/recordings/RecordingList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows a recording's transactions and the timing measures of the chosen one. SetAnalysis gives
// the list model the same shared analysis and forgets the choice; a move of the current row, or a
// call to Choose, then leads to ShowVerdicts, which fills everything below the list and records
// the row in chosen_. Clicks, double-clicks, Entrée and the replay button leave as signals for the
// panel's owner to act on. The columns named here must keep the order of the header labels set in
// the constructor.
enum VerdictColumn { FigureColumn, WorstColumn, WhereColumn, LimitColumn, JudgedColumn };

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The clock is measured as a period in ns and shown as a frequency: a worst period of 10000 gives
// 1e9 / 10000 = 100000 Hz. ShowVerdicts calls this for found measures only, so a measure without a
// value is never divided by.
QString WorstOf(const bus::Measure& m) {
    if (m.Of == bus::Figure::Clock) {
        return Text(bus::FrequencyText(1e9 / static_cast<double>(m.Worst)));
    }
    return Text(bus::DurationText(static_cast<double>(m.Worst)));
}

// A shortest period is a highest frequency, so the clock's limit reads "≤" without a look at
// Maximum: 2500 ns becomes "≤" 400000 Hz. The other figures take their sign from Maximum.
QString LimitOf(const bus::Measure& m) {
    if (m.Of == bus::Figure::Clock) {
        return QStringLiteral("≤ ") + Text(bus::FrequencyText(1e9 / static_cast<double>(m.Limit)));
    }
    return (m.Maximum ? QStringLiteral("≤ ") : QStringLiteral("≥ ")) +
           Text(bus::DurationText(static_cast<double>(m.Limit)));
}

// The list plays the current row on Entrée, as a double-click does.
class PlayingTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;
    // Receives the current row's number; while it is empty, the keys keep their usual effect in
    // the tree.
    std::function<void(int)> Played;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            currentIndex().isValid() && Played) {
            // The event stops here, so the base class does not also act on the same key.
            Played(currentIndex().row());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
};

} // namespace

RecordingPanel::RecordingPanel(QWidget* parent) : QWidget(parent) {
    ChoiceLine = new QLabel(this);
    ChoiceLine->setWordWrap(true);
    // File and channel names can appear in this line; plain text shows any markup characters in
    // them as they are.
    ChoiceLine->setTextFormat(Qt::PlainText);
    ChoiceLine->setAccessibleName(QStringLiteral("Enregistrement ouvert"));

    auto* view = new PlayingTreeView(this);
    TransactionsView = view;
    Transactions = new RecordingList(this);
    // Setting the model gives the view a new selection model, so the connection to
    // selectionModel() below has to come after it. Later recordings reset this same model and the
    // connection holds.
    view->setModel(Transactions);
    view->setRootIsDecorated(false);
    // The view can then take one row's height for all, instead of asking for the texts of
    // thousands of rows to lay them out.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAccessibleName(QStringLiteral("Transactions de l'enregistrement"));
    view->setToolTip(
        QStringLiteral("Un clic montre la transaction ; un double-clic ou Entrée la déroule"));
    view->header()->setStretchLastSection(true);
    view->header()->setSectionResizeMode(RecordingList::TimeColumn, QHeaderView::Fixed);
    view->header()->setSectionResizeMode(RecordingList::MarkColumn, QHeaderView::Fixed);
    view->header()->resizeSection(RecordingList::TimeColumn, 95);
    view->header()->resizeSection(RecordingList::MarkColumn, 52);
    view->Played = [this](int row) { emit RowPlayed(row); };
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Choose has already set chosen_ when its own move arrives here, so only a move
                // made in the view goes further. The verdicts are shown before the signal, so a
                // slot finds Chosen() up to date. A click on a new row emits RowChosen here and
                // again from the clicked connection below, so slots must accept the same row
                // twice.
                if (current.isValid() && current.row() != chosen_) {
                    ShowVerdicts(current.row());
                    emit RowChosen(current.row());
                }
            });
    // A click on the row already chosen chooses it again (to come back to it from a typed
    // transaction).
    connect(view, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { emit RowChosen(index.row()); });
    // The first click of the pair has already chosen the row, so the row played is the one whose
    // verdicts are in view.
    connect(view, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { emit RowPlayed(index.row()); });

    SpeedLine = new QLabel(this);
    SpeedLine->setWordWrap(true);
    SpeedLine->setTextFormat(Qt::PlainText);

    VerdictTable = new QTreeWidget(this);
    VerdictTable->setRootIsDecorated(false);
    VerdictTable->setUniformRowHeights(true);
    VerdictTable->setColumnCount(5);
    VerdictTable->setHeaderLabels({QStringLiteral("Grandeur"), QStringLiteral("Pire valeur"),
                                   QStringLiteral("Où"), QStringLiteral("Limite"),
                                   QStringLiteral("Verdict")});
    VerdictTable->setAccessibleName(QStringLiteral("Verdicts de temps"));
    for (int column : {FigureColumn, WorstColumn, LimitColumn}) {
        VerdictTable->header()->resizeSection(column, 72);
    }
    VerdictTable->header()->resizeSection(WhereColumn, 130);

    RiseTimesLine = new QLabel(this);
    RiseTimesLine->setWordWrap(true);
    RiseTimesLine->setTextFormat(Qt::PlainText);

    IdealButton = new QPushButton(QStringLiteral("Rejouer idéal"), this);
    // In a dialog, an auto-default button can be pressed by Entrée, the key that plays a row in
    // the list.
    IdealButton->setAutoDefault(false);
    // Nothing is chosen yet; ShowVerdicts enables the button for a transaction that the notation
    // can write.
    IdealButton->setEnabled(false);
    IdealButton->setAccessibleName(QStringLiteral("Rejouer idéal"));
    connect(IdealButton, &QPushButton::clicked, this, [this] { emit IdealAsked(); });
    IdealReason = new QLabel(this);
    IdealReason->setWordWrap(true);
    IdealReason->setTextFormat(Qt::PlainText);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(3);
    page->addWidget(ChoiceLine);
    // The list and the verdict table share the spare height 3 to 2; the lines of text take only
    // what they need.
    page->addWidget(TransactionsView, 3);
    page->addWidget(SpeedLine);
    page->addWidget(VerdictTable, 2);
    page->addWidget(RiseTimesLine);
    auto* ideal = new QHBoxLayout;
    ideal->addWidget(IdealButton);
    ideal->addWidget(IdealReason, 1);
    page->addLayout(ideal);
}

void RecordingPanel::SetAnalysis(std::shared_ptr<const RecordingAnalysis> analysis) {
    analysis_ = std::move(analysis);
    // Row numbers start again with each recording: if row 4 was chosen before, keeping 4 would
    // make the handler ignore a move to row 4 of the new one.
    chosen_ = -1;
    Transactions->SetAnalysis(analysis_);
    VerdictTable->clear();
    SpeedLine->clear();
    RiseTimesLine->clear();
    IdealButton->setEnabled(false);
    IdealReason->clear();
}

void RecordingPanel::Choose(int row) {
    // Without an analysis, or with a row outside it, the current choice stands.
    if (!analysis_ || row < 0 || row >= Transactions->rowCount()) {
        return;
    }
    // This must precede setCurrentIndex: it sets chosen_, which keeps the selection handler from
    // emitting RowChosen for a choice made by the program.
    ShowVerdicts(row);
    TransactionsView->setCurrentIndex(Transactions->index(row, 0));
    TransactionsView->scrollTo(Transactions->index(row, 0));
}

// Needs an analysis and a row within it: Choose checks both, and the selection handler gets its
// rows from the model.
void RecordingPanel::ShowVerdicts(int row) {
    chosen_ = row;
    const auto index = static_cast<std::size_t>(row);
    const bus::Verdicts& verdicts = analysis_->Judged.at(index);
    // Rows count from 0 and the user's transactions from 1: row 0 is "Transaction 1".
    SpeedLine->setText(QStringLiteral("Transaction %1 : %2. %3")
                           .arg(row + 1)
                           .arg(VerdictMarkWords(*analysis_, index))
                           .arg(Text(bus::SpeedSentence(verdicts))));
    VerdictTable->clear();
    for (const bus::Measure& m : verdicts.Measures) {
        // The item adds itself to the table, which owns it until the next clear().
        auto* item = new QTreeWidgetItem(VerdictTable);
        item->setText(FigureColumn, Text(bus::FigureName(m.Of)));
        item->setToolTip(FigureColumn, Text(bus::FigureMeaning(m.Of)));
        item->setText(LimitColumn, LimitOf(m));
        // A figure with no occurrence in the transaction still shows its limit, but its worst
        // value, place and verdict are not read.
        if (!m.Found) {
            item->setText(WorstColumn, QStringLiteral("—"));
            item->setText(JudgedColumn, QStringLiteral("rien à mesurer"));
        } else {
            item->setText(WorstColumn, WorstOf(m));
            item->setText(WhereColumn, Text(m.Where + " à " + bus::InstantText(m.At)));
            item->setText(JudgedColumn, Text(bus::VerdictText(m.Judged)));
            // Conforming keeps the view's own colour, so only red (not conforming) and ochre
            // (undecidable) stand out.
            if (m.Judged != bus::Verdict::Conforming) {
                item->setForeground(JudgedColumn, m.Judged == bus::Verdict::NotConforming
                                                      ? QColor(0xB0, 0x00, 0x00)
                                                      : QColor(0x80, 0x60, 0x00));
            }
        }
        for (int column = 0; column < VerdictTable->columnCount(); ++column) {
            // The first column keeps the figure's meaning, set above; the others tell how this
            // measure was judged.
            if (column != FigureColumn) {
                item->setToolTip(column, Text(bus::MeasureSentence(m)));
            }
        }
    }
    RiseTimesLine->setText(Text(bus::RiseTimesSentence(verdicts.JudgedAt)));
    const WrittenTransaction written = WrittenOf(analysis_->Decoded.Transactions.at(index));
    // The button and the reason beside it depend on the same empty Text, so one of the two is
    // always on offer.
    IdealButton->setEnabled(!written.Text.empty());
    IdealReason->setText(
        written.Text.empty()
            ? QStringLiteral("La notation ne l'écrit pas : %1.").arg(Text(written.Refusal))
            : QString());
    IdealButton->setToolTip(
        QStringLiteral("Met sa notation dans le champ et la joue aux temps idéaux, pour comparer"));
}

// Joins the recording's sentence, how its channels were chosen, the rate if the user gave one, and
// the speed. An empty optional in words means that the user did not impose that value.
QString ChoiceLineOf(const RecordingAnalysis& analysis, const RecordingWords& words) {
    QString speed =
        words.Speed
            ? QStringLiteral("Vitesse %1, choisie.").arg(Text(bus::SpeedFrenchName(*words.Speed)))
            : QStringLiteral("Vitesse trouvée d'après l'horloge de chaque "
                             "transaction.");
    // The leading space belongs to this optional part, so the sentences stay one space apart
    // whether it is there or not.
    QString rate = words.Rate ? QStringLiteral(" Fréquence d'échantillonnage donnée : %1.")
                                    .arg(Text(bus::FrequencyText(*words.Rate)))
                              : QString();
    return Text(RecordingSentence(analysis.Recording)) + QLatin1Char(' ') +
           Text(analysis.Choice.How) + rate + QLatin1Char(' ') + speed;
}
