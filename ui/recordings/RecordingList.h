// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/recordings/RecordingAnalysis.h"

#include <QAbstractTableModel>
#include <memory>

// The transactions of a recording as rows of a view: when each starts, its verdict as a mark
// and its notation (or why the notation cannot write it). Texts are made as a row is shown,
// so that an hour's recording and its thousands of transactions list at once.
class RecordingList : public QAbstractTableModel {
public:
    enum Column { TimeColumn, MarkColumn, NotationColumn, ColumnCount };

    explicit RecordingList(QObject* parent = nullptr);

    void SetAnalysis(std::shared_ptr<const RecordingAnalysis> analysis);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const RecordingAnalysis> analysis_;
};

// ✓ conforme, ✗ non conforme, ? indécidable, … incomplète: the mark of a transaction, and
// the words it stands for.
QString VerdictMark(const RecordingAnalysis& analysis, std::size_t index);
QString VerdictMarkWords(const RecordingAnalysis& analysis, std::size_t index);
// The row's notation: the text, or the text read so far and the reason it is refused.
QString NotationOfRow(const RecordingAnalysis& analysis, std::size_t index);
