// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordedDiagram.h"

#include "bus/DeducedSides.h"
#include "bus/FrenchNumbers.h"
#include "bus/Notation.h"
#include "ui/recordings/RecordedSignals.h"
#include "ui/workshop/TitledLanes.h"
#include "ui/workshop/WorkshopTexts.h"

#include <algorithm>
#include <filesystem>

// Turns one transaction of an analysed recording into a diagram to save or copy.
// RecordedLaneContent cuts out the span and has each device's side deduced, and RecordedTitle
// words the band. RecordedDiagram builds its picture once from both and paints from it, while its
// signals and description are worked out from the analysis on each call. The analysis is shared
// and const, so it lasts as long as the diagram does.
LaneContent RecordedLaneContent(const RecordingAnalysis& analysis, std::size_t index) {
    const bus::DecodedTransaction& t = analysis.Decoded.Transactions.at(index);
    // A period of idle bus on each side, so that the START and the STOP show whole.
    const bus::Time margin = std::max<bus::Time>(t.UsualPeriod, 1);
    // Both ends stay inside the recording: if it begins at 0, a transaction at 4 with a margin of
    // 10 is shown from 0, not from -6.
    const bus::Time from = std::max(analysis.Bus.Begin, t.Begin - margin);
    const bus::Time to = std::min(analysis.Bus.End, t.End + margin);
    return LaneContentOf(
        std::make_shared<const bus::Trace>(bus::DeducedSides(analysis.Bus, t, from, to)), t);
}

QString RecordedTitle(const RecordingAnalysis& analysis, std::size_t index) {
    const bus::DecodedTransaction& t = analysis.Decoded.Transactions.at(index);
    const WrittenTransaction written = WrittenOf(t);
    const std::string file = std::filesystem::path(analysis.Recording.File).filename().string();
    // The deduced sides first: a long title keeps its beginning and its end.
    return QStringLiteral("SDA Maitre et Esclave déduits · « %1 », n° %2 à %3 : %4")
        .arg(QString::fromStdString(file))
        .arg(index + 1)
        .arg(QString::fromStdString(bus::InstantText(StartOf(t))))
        .arg(QString::fromStdString(written.Text.empty() ? bus::TransactionText(t.Transaction)
                                                         : written.Text));
}

namespace {

class RecordedDiagram : public DiagramSource {
public:
    RecordedDiagram(std::shared_ptr<const RecordingAnalysis> analysis, std::size_t index,
                    PictureRows rows)
        : analysis_(std::move(analysis)), index_(index),
          picture_(RecordedLaneContent(*analysis_, index), rows, RecordedTitle(*analysis_, index)) {
    }

    QSize Size() const override { return picture_.Size(); }
    void Paint(QPainter& painter, double scale, bool snap) const override {
        picture_.Paint(painter, scale, snap);
    }
    // Null, so by the interface's contract the area is drawn anew through Paint.
    QImage Picture() const override { return {}; }
    // The leading :: reaches the free function; without it the name would find this one-argument
    // member.
    QString BitmapRefusal(int scale) const override { return ::BitmapRefusal(Size(), scale); }

    BusSignals Signals() const override {
        // The signals run from the transaction's Begin to its End, without the margin that the
        // picture adds on each side.
        return RecordedSignals(*analysis_, index_, DataLaneName().toStdString());
    }

    SequenceDescription Description() const override {
        return DescribeRecorded(*analysis_, index_);
    }

private:
    // Must stay declared before picture_: members are initialized in this order, and picture_ is
    // built from *analysis_ once the constructor's parameter has been moved from.
    std::shared_ptr<const RecordingAnalysis> analysis_;
    std::size_t index_;
    TitledLanes picture_;
};

} // namespace

std::unique_ptr<DiagramSource> RecordedDiagramOf(std::shared_ptr<const RecordingAnalysis> analysis,
                                                 std::size_t index, PictureRows rows) {
    return std::make_unique<RecordedDiagram>(std::move(analysis), index, rows);
}
