// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordingList.h"

#include "bus/FrenchNumbers.h"
#include "bus/Notation.h"

#include <QBrush>
#include <QColor>

// Presents a shared analysis as a flat table of three columns, making each text when the view asks
// for it. SetAnalysis swaps the analysis inside a model reset, rowCount answers from its decoded
// transactions, and data passes the row on to the free functions below. Those take the analysis
// and an index, so the same words serve outside the model too. A row number is at once the index
// in Decoded.Transactions and in Judged, so the two vectors must stay in step.
RecordingList::RecordingList(QObject* parent) : QAbstractTableModel(parent) {}

void RecordingList::SetAnalysis(std::shared_ptr<const RecordingAnalysis> analysis) {
    beginResetModel();
    // The list shares ownership, so the analysis lives as long as its rows can be asked for; a
    // null pointer empties the list.
    analysis_ = std::move(analysis);
    endResetModel();
}

int RecordingList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children here. Without an analysis there are no
    // rows either.
    return parent.isValid() || !analysis_
               ? 0
               : static_cast<int>(analysis_->Decoded.Transactions.size());
}

int RecordingList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString VerdictMark(const RecordingAnalysis& analysis, std::size_t index) {
    // Completeness comes before the verdict: a transaction cut short gets "…" even where its
    // measures judge it not conforming.
    if (!analysis.Decoded.Transactions.at(index).Complete) {
        return QStringLiteral("…");
    }
    switch (analysis.Judged.at(index).Overall) {
    case bus::Verdict::NotConforming:
        return QStringLiteral("✗");
    case bus::Verdict::Undecidable:
        return QStringLiteral("?");
    case bus::Verdict::Conforming:
        break;
    }
    return QStringLiteral("✓");
}

QString VerdictMarkWords(const RecordingAnalysis& analysis, std::size_t index) {
    // The verdict of a cut transaction is kept, but announced as covering only what could be
    // measured.
    const QString words = QString::fromStdString(VerdictWords(analysis.Judged.at(index)));
    return analysis.Decoded.Transactions.at(index).Complete
               ? words
               : QStringLiteral("incomplète (coupée) ; ce qui s'en mesure : ") + words;
}

QString NotationOfRow(const RecordingAnalysis& analysis, std::size_t index) {
    const bus::DecodedTransaction& t = analysis.Decoded.Transactions.at(index);
    const WrittenTransaction written = WrittenOf(t);
    // An empty Text is the sign of a refusal; the transaction's own text is then shown with the
    // reason in brackets.
    if (!written.Text.empty()) {
        return QString::fromStdString(written.Text);
    }
    return QString::fromStdString(bus::TransactionText(t.Transaction) + "  (" + written.Refusal +
                                  ")");
}

QVariant RecordingList::data(const QModelIndex& index, int role) const {
    // This bound is what allows the unchecked access to Transactions[row] below.
    if (!analysis_ || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TimeColumn:
            return QString::fromStdString(
                bus::InstantText(StartOf(analysis_->Decoded.Transactions[row])));
        case MarkColumn:
            return VerdictMark(*analysis_, row);
        case NotationColumn:
            return NotationOfRow(*analysis_, row);
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        // The notation's tooltip repeats the cell's text in full, for a column too narrow to show
        // it; the other columns explain the mark in words.
        return index.column() == NotationColumn ? NotationOfRow(*analysis_, row)
                                                : VerdictMarkWords(*analysis_, row);
    }
    if (role == Qt::ForegroundRole && index.column() == MarkColumn) {
        const QString mark = VerdictMark(*analysis_, row);
        return QBrush(mark == QLatin1String("✓")   ? QColor(0x00, 0x80, 0x00)
                      : mark == QLatin1String("✗") ? QColor(0xB0, 0x00, 0x00)
                                                   : QColor(0x80, 0x60, 0x00));
    }
    if (role == Qt::TextAlignmentRole && index.column() != NotationColumn) {
        return QVariant::fromValue(Qt::AlignCenter);
    }
    return {};
}

QVariant RecordingList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Instant");
    case MarkColumn:
        return QStringLiteral("Verdict");
    case NotationColumn:
        return QStringLiteral("Transaction");
    default:
        return {};
    }
}
