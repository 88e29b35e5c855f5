// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/worksheets/Worksheet.h"

#include "bus/Notation.h"
#include "exercises/AnswerKey.h"
#include "exercises/Mistakes.h"
#include "ui/worksheets/ExercisePicture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

using exercises::Exercise;
using exercises::Kind;

// The sheet is laid out in the window's pixels, 96 to an inch: a chronogram drawn at that
// size has the main window's labels.
constexpr double PixelsPerInch = 96;
constexpr double Gap = 8;
// The least height of a writing box; in the answer key a long answer makes it taller.
constexpr double BoxHeight = 34;
const QColor AnswerColor(170, 0, 0);
const QColor LabelColor(70, 70, 70);

QFont SheetFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The pages being drawn and where the next thing goes on the current one.
class Sheet {
public:
    // Scales the painter so that everything below can count in layout pixels. At 1200 dots per
    // inch toPixels is 0.08: a device 9600 dots wide measures 768 pixels, and the painter enlarges
    // by 12.5. No page is started here, so NewPage must be called before anything is drawn.
    Sheet(QPagedPaintDevice& device, QPainter& painter, bool answerKey)
        : device_(device), painter_(painter), answerKey_(answerKey) {
        const double toPixels = PixelsPerInch / device.logicalDpiX();
        painter_.scale(1 / toPixels, 1 / toPixels);
        width_ = device.width() * toPixels;
        height_ = device.height() * toPixels;
    }

    double Width() const { return width_; }
    double Y() const { return y_; }
    void Skip(double dy) { y_ += dy; }
    QPainter& Painter() { return painter_; }
    bool AnswerKey() const { return answerKey_; }

    // A page of its own, under the header; the next page when h does not fit on this one.
    void NewPage() {
        // The device already has its first page when painting begins; asking for another would
        // leave a blank one in front.
        if (pages_ > 0) {
            device_.newPage();
        }
        ++pages_;
        PaintHeader();
    }
    void Ensure(double h) {
        // Moves on by one page at most and splits nothing. Callers must call it before they read
        // Y(), which a new page resets.
        if (y_ + h > Bottom()) {
            NewPage();
        }
    }
    // top_ is set by PaintHeader, so this holds only after the first NewPage.
    double RoomOnEmptyPage() const { return Bottom() - top_; }

    // A paragraph across the width (from x), on the next page when it does not fit here.
    void Paragraph(const QString& text, const QFont& font, const QColor& color, double x = 0) {
        // Measured with the same width and flags as it is drawn, so the lines wrap alike and the
        // box height is the one really used.
        const QRectF box = Measure(text, font, width_ - x);
        Ensure(box.height());
        painter_.setFont(font);
        painter_.setPen(color);
        painter_.drawText(QRectF(x, y_, width_ - x, box.height()), Flags, text);
        y_ += box.height() + Gap / 2;
    }

    static QRectF Measure(const QString& text, const QFont& font, double width) {
        // The height of 1e6 is there so that only the width limits the text.
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Flags, text);
    }

    static constexpr int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

private:
    // Above the page's number.
    double Bottom() const { return height_ - 20; }

    void PaintHeader() {
        const QFont font = SheetFont(14, true);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const double h = QFontMetricsF(font).height();
        painter_.drawText(QRectF(0, 0, width_, h), Qt::AlignLeft | Qt::AlignVCenter,
                          answerKey_ ? QStringLiteral("Trameline — corrigé")
                                     : QStringLiteral("Trameline — fiche d'exercices"));
        painter_.drawText(QRectF(0, 0, width_, h), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("Nom : ______________________    Date : ____________"));
        painter_.setPen(QPen(Qt::black, 1));
        painter_.drawLine(QPointF(0, h + 4), QPointF(width_, h + 4));
        painter_.setFont(SheetFont(12));
        painter_.drawText(QRectF(0, height_ - 16, width_, 16), Qt::AlignHCenter | Qt::AlignBottom,
                          QString::number(pages_));
        // The content starts 10 pixels under the header's line, which lies at h + 4.
        top_ = h + 14;
        y_ = top_;
    }

    QPagedPaintDevice& device_;
    QPainter& painter_;
    bool answerKey_;
    double width_ = 0;
    double height_ = 0;
    double top_ = 0;
    double y_ = 0;
    int pages_ = 0;
};

const QFont& LabelFont() {
    // Made at the first call and then kept, not at program start, when there is no QGuiApplication
    // for a QFont to rely on.
    static const QFont font = SheetFont(13);
    return font;
}

const QFont& AnswerFont() {
    static const QFont font = SheetFont(15, true);
    return font;
}

double LabelHeight() {
    return QFontMetricsF(LabelFont()).height() + 2;
}

// A labelled box's height: one line to write in, or the key's answer however long.
double BoxHeightFor(const Sheet& sheet, double width, const QString& answer) {
    // The 12 and the 10 are the margins Box leaves around the answer, 6 on each side and 5 above
    // and below. An answer 60 high needs 70; one 18 high needs 28 and gets the usual 34. On the
    // student's sheet the answer is ignored, so its length doesn't show in the box.
    const double inner = sheet.AnswerKey() && !answer.isEmpty()
                             ? Sheet::Measure(answer, AnswerFont(), width - 12).height() + 10
                             : BoxHeight;
    return LabelHeight() + std::max(BoxHeight, inner);
}

// A labelled box, its answer written in it in the answer key. Returns its height.
double Box(Sheet& sheet, double x, double y, double width, const QString& label,
           const QString& answer) {
    QPainter& p = sheet.Painter();
    p.setFont(LabelFont());
    p.setPen(LabelColor);
    p.drawText(QRectF(x, y, width, LabelHeight()), Qt::AlignLeft | Qt::AlignVCenter, label);
    // The height includes the label. Box doesn't move the sheet's position, so callers can set
    // several boxes side by side and then skip the tallest.
    const double height = BoxHeightFor(sheet, width, answer);
    const QRectF box(x, y + LabelHeight(), width, height - LabelHeight());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    if (sheet.AnswerKey() && !answer.isEmpty()) {
        p.setFont(AnswerFont());
        p.setPen(AnswerColor);
        p.drawText(box.adjusted(6, 5, -6, -5), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   answer);
    }
    return height;
}

// A box across the width.
void WideBox(Sheet& sheet, const QString& label, const QString& answer) {
    // Ensure comes first because it may start a page and so change the Y() that Box is given.
    sheet.Ensure(BoxHeightFor(sheet, sheet.Width(), answer));
    sheet.Skip(Box(sheet, 0, sheet.Y(), sheet.Width(), label, answer) + Gap);
}

void ReadingBoxes(Sheet& sheet, const Exercise& x) {
    // The fields side by side, as many to a line as fit.
    const QFontMetricsF labels(LabelFont());
    double left = 0;
    double lineHeight = 0;
    for (const exercises::Field& field : x.Fields) {
        const QString label = Q(field.Label);
        // At least 96 pixels to write in, or the label with 12 to spare: a label 120 wide gives a
        // box of 132.
        const double width = std::max(96.0, labels.horizontalAdvance(label) + 12);
        const double height = BoxHeightFor(sheet, width, Q(field.Answer));
        // The test on left lets a field wider than the sheet stand alone on its line, without an
        // empty line before it.
        if (left > 0 && left + width > sheet.Width()) {
            sheet.Skip(lineHeight + Gap);
            left = 0;
            lineHeight = 0;
        }
        if (left == 0) {
            // Only a line's first field may start a page; later ones must stay at the same height
            // as it.
            sheet.Ensure(height);
        }
        lineHeight =
            std::max(lineHeight, Box(sheet, left, sheet.Y(), width, label, Q(field.Answer)));
        left += width + Gap;
    }
    // Closes the last line, which the loop leaves open because it skips only when it wraps.
    sheet.Skip(lineHeight + Gap);
    WideBox(sheet, QStringLiteral("La transaction, dans la notation (S 0x50 W A … P) :"),
            Q(bus::TransactionText(x.Shown)));
}

void PredictionBoxes(Sheet& sheet, const Exercise& x) {
    const QFont question = SheetFont(14);
    for (std::size_t i = 0; i < x.Stops.size(); ++i) {
        const exercises::Stop& stop = x.Stops[i];
        const QString text = QStringLiteral("%1. %2").arg(i + 1).arg(Q(stop.Question));
        const double level = 150;
        const QString driver = Q(WhoWord(stop.Driver));
        // The question and its boxes on the same page.
        sheet.Ensure(Sheet::Measure(text, question, sheet.Width()).height() + Gap / 2 +
                     BoxHeightFor(sheet, level, {}));
        sheet.Paragraph(text, question, Qt::black);
        // Both boxes are drawn while the arguments of max are evaluated. C++ leaves their order
        // open, but each has its own fixed place, so it doesn't matter.
        const double height =
            std::max(Box(sheet, 0, sheet.Y(), level, QStringLiteral("Niveau (0 ou 1) :"),
                         QString::number(stop.Level)),
                     Box(sheet, level + Gap, sheet.Y(), 360,
                         QStringLiteral("Piloté par (maître, esclave, personne) :"), driver));
        sheet.Skip(height + Gap);
        if (sheet.AnswerKey()) {
            sheet.Paragraph(Q(StopAnswer(stop) + ". " + stop.Why), SheetFont(14), AnswerColor);
        }
    }
}

void MistakeBoxes(Sheet& sheet, const Exercise& x) {
    sheet.Paragraph(QStringLiteral("Entourez sur le chronogramme le temps où se trouve l'erreur."),
                    SheetFont(14), Qt::black);
    // The first answer goes in the first box and the second in the other; a missing one leaves its
    // box empty.
    const std::vector<std::string> answers = exercises::Answers(x);
    WideBox(sheet, QStringLiteral("Quelle est l'erreur, et où ?"),
            answers.empty() ? QString() : Q(answers.front()));
    WideBox(sheet, QStringLiteral("Pourquoi est-ce une erreur ?"),
            answers.size() < 2 ? QString() : Q(answers[1]));
}

void CompletionBoxes(Sheet& sheet, const Exercise& x) {
    sheet.Paragraph(QStringLiteral("Tracez SDA dans les cases en pointillés, temps par temps."),
                    SheetFont(14), Qt::black);
    // The student draws in the picture's dashed boxes, so only the key adds text here.
    if (sheet.AnswerKey()) {
        for (const std::string& line : exercises::Answers(x)) {
            sheet.Paragraph(Q(line), SheetFont(14, true), AnswerColor);
        }
    }
}

// Each exercise starts a page: title, question, chronogram rows, then the boxes for its kind and,
// in the key, the phases. NewPage must come first, since the row scale below relies on
// RoomOnEmptyPage.
void PaintExercise(Sheet& sheet, const Exercise& x, int number) {
    sheet.NewPage();
    sheet.Paragraph(
        QStringLiteral("Exercice %1 — %2 (%3)").arg(number).arg(Q(KindTitle(x.Of)), Q(Label(x))),
        SheetFont(18, true), Qt::black);
    sheet.Paragraph(Q(x.Question), SheetFont(14), Qt::black);
    sheet.Skip(Gap / 2);

    const ExercisePicture picture(x, sheet.AnswerKey(),
                                  PictureRows{0, static_cast<int>(sheet.Width()), true});
    const QSize row = picture.RowSize();
    // A row taller than a page (never with the exercises' lanes) shrinks to fit.
    const double fit = std::min(
        {1.0, sheet.Width() / row.width(), (sheet.RoomOnEmptyPage() - Gap) / row.height()});
    for (int i = 0; i < picture.RowCount(); ++i) {
        sheet.Ensure(row.height() * fit);
        QPainter& p = sheet.Painter();
        p.save();
        // Moved before it is scaled, so that Y(), already in sheet pixels, isn't shrunk as well.
        p.translate(0, sheet.Y());
        p.scale(fit, fit);
        picture.PaintRow(p, i, 1.0, false);
        p.restore();
        sheet.Skip(row.height() * fit + Gap);
    }

    switch (x.Of) {
    case Kind::Reading:
        ReadingBoxes(sheet, x);
        break;
    case Kind::Prediction:
        PredictionBoxes(sheet, x);
        break;
    case Kind::FindMistake:
        MistakeBoxes(sheet, x);
        break;
    case Kind::Completion:
        CompletionBoxes(sheet, x);
        break;
    }
    if (sheet.AnswerKey()) {
        sheet.Skip(Gap);
        sheet.Paragraph(QStringLiteral("Le déroulement, phase par phase :"), SheetFont(15, true),
                        Qt::black);
        for (const std::string& sentence : exercises::PhaseSentences(x)) {
            sheet.Paragraph(QStringLiteral("• ") + Q(sentence), SheetFont(14), Qt::black, 12);
        }
    }
}

} // namespace

std::vector<Exercise> WorksheetExercises(int count, int level, int seed) {
    std::vector<Exercise> out;
    constexpr int Seeds = exercises::LastSeed - exercises::FirstSeed + 1;
    const int kinds = static_cast<int>(std::size(exercises::Kinds));
    for (int i = 0; i < count; ++i) {
        // Wraps past the last seed. If seeds ran from 1 to 100, starting at 99 would give 99, 100,
        // 1, 2. The seed must not be below FirstSeed, because % keeps a negative sign.
        const int s = exercises::FirstSeed + (seed - exercises::FirstSeed + i) % Seeds;
        // The kinds follow their table and start over at its end, while the seed goes on changing.
        out.push_back(exercises::MakeExercise(exercises::Kinds[i % kinds], s, level));
    }
    return out;
}

QPageLayout SheetLayout(const SheetPaper& paper) {
    // The device's width and height leave out these margins, so Sheet's origin is the corner of
    // the printable area.
    return QPageLayout(QPageSize(paper.Size), paper.Orientation, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void PaintWorksheet(const std::vector<Exercise>& exercises, bool answerKey,
                    QPagedPaintDevice& device) {
    // Declared before the sheet, which holds a reference to it. It ends on return, while the
    // caller's device still exists.
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Sheet sheet(device, painter, answerKey);
    for (std::size_t i = 0; i < exercises.size(); ++i) {
        PaintExercise(sheet, exercises[i], static_cast<int>(i) + 1);
    }
}

QString SheetTitle(const std::vector<Exercise>& exercises, bool answerKey) {
    if (exercises.empty()) {
        return {};
    }
    const QString what =
        answerKey ? QStringLiteral("Corrigé des exercices") : QStringLiteral("Exercices");
    const Exercise& first = exercises.front();
    const Exercise& last = exercises.back();
    // Names the list by its first and last seeds and the first one's level, so it suits a run from
    // WorksheetExercises, where the level is shared.
    return exercises.size() == 1 ? QStringLiteral("%1 : %2").arg(what, Q(Label(first)))
                                 : QStringLiteral("%1 %2 à %3, niveau %4")
                                       .arg(what)
                                       .arg(first.Seed)
                                       .arg(last.Seed)
                                       .arg(first.Level);
}

QByteArray WorksheetPdf(const std::vector<Exercise>& exercises, bool answerKey,
                        const SheetPaper& paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block destroys the writer before the buffer it writes to is closed.
        QPdfWriter writer(&buffer);
        // At 96 dots per inch a device dot is a layout pixel, and Sheet's scale comes to 1. It has
        // to be set before painting, as Sheet reads it once.
        writer.setResolution(static_cast<int>(PixelsPerInch));
        writer.setPageLayout(SheetLayout(paper));
        writer.setTitle(SheetTitle(exercises, answerKey));
        writer.setCreator(QStringLiteral("Trameline"));
        PaintWorksheet(exercises, answerKey, writer);
    }
    buffer.close();
    return bytes;
}
