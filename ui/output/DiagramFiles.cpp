// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramFiles.h"

#include "export/VcdWriter.h"
#include "export/WaveJsonWriter.h"
#include "ui/output/DiagramPicture.h"
#include "ui/output/DiagramSource.h"
#include "ui/output/PdfSubject.h"
#include "ui/output/WholeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cmath>

namespace {

// The window's pixels are meant for 96 pixels per inch: a file's picture has the same size.
constexpr int PixelsPerInch = 96;

// The words that say what a file shows: a title (the command and its bits) and a longer
// description (what the picture is, the same, and the program).
struct FileWords {
    QString Title;
    QString Description;
    QString Program;
};

FileWords WordsOf(const DiagramSource& source) {
    const SequenceDescription description = source.Description();
    const QString headline = QString::fromStdString(Headline(description));
    const QString program = QString::fromStdString(description.Program);
    return {headline,
            QStringLiteral("Chronogramme du bus I2C (SCL, SDA du maître, SDA de l'esclave, SDA "
                           "résultant) : %1. Fait par %2.")
                .arg(headline, program),
            program};
}

QByteArray PngOf(const DiagramSource& source, int scale) {
    const FileWords words = WordsOf(source);
    QImage picture = DiagramImage(source, scale);
    picture.setText(QStringLiteral("Title"), words.Title);
    picture.setText(QStringLiteral("Description"), words.Description);
    picture.setText(QStringLiteral("Software"), words.Program);
    // Printed at the size of the 1x picture, only sharper.
    const int dotsPerMeter = static_cast<int>(std::lround(PixelsPerInch * scale / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgOf(const DiagramSource& source, int scale) {
    const FileWords words = WordsOf(source);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QSize size = source.Size();
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(PixelsPerInch);
    generator.setSize(size * scale);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(words.Title);
    generator.setDescription(words.Description);
    QPainter painter(&generator);
    PaintDiagram(source, painter);
    painter.end();
    // The generator gives the size in millimetres, which readers turn back into 607.99 or
    // 609 pixels: in pixels it is exact. A reader without the fonts named takes its own
    // sans-serif one rather than a serif default.
    const QSize pixels = size * scale;
    return QString::fromUtf8(bytes)
        .replace(QRegularExpression(QStringLiteral("^<svg width=\"[0-9.]+mm\" "
                                                   "height=\"[0-9.]+mm\""),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("<svg width=\"%1\" height=\"%2\"")
                     .arg(pixels.width())
                     .arg(pixels.height()))
        .replace(QRegularExpression(QStringLiteral("font-family=\"([^\"]+)\"")),
                 QStringLiteral("font-family=\"\\1, sans-serif\""))
        .toUtf8();
}

constexpr double SheetMargin = 15; // millimetres

// A diagram in rows too long for one sheet at the window's size: the title on the first
// sheet, then the rows at that size, as many to a sheet as it holds.
void PaintRowsOnSheets(const DiagramSource& source, const QString& title, double titleBox,
                       double titleHeight, QPdfWriter& writer, QPainter& painter) {
    const QSizeF area(writer.width(), writer.height());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(QRectF(0, 0, area.width(), titleBox), flags, title);
    const QSizeF row = source.RowSize();
    const double fit = std::min({1.0, area.width() / row.width(), area.height() / row.height()});
    constexpr double Gap = 10;
    double y = titleHeight;
    for (int i = 0; i < source.RowCount(); ++i) {
        if (y > 0 && y + row.height() * fit > area.height()) {
            writer.newPage();
            y = 0;
        }
        painter.save();
        painter.translate((area.width() - row.width() * fit) / 2, y);
        painter.scale(fit, fit);
        source.PaintRow(painter, i, 1.0, false);
        painter.restore();
        y += row.height() * fit + Gap;
    }
}

// The diagram and its title above it, centred together in the sheet's printable area, the
// diagram as large as the area allows. A long title wraps, in smaller type where it would
// take more than a quarter of the sheet, and is always whole.
void PaintOnSheet(const DiagramSource& source, const QString& title, QPdfWriter& writer,
                  QPainter& painter) {
    const QSizeF area(writer.width(), writer.height());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    QRectF titleBox;
    for (double points = 14; points >= 6; points -= 1) {
        font.setPointSizeF(points);
        titleBox = QFontMetricsF(font, &writer)
                       .boundingRect(QRectF(0, 0, area.width(), area.height()), flags, title);
        if (titleBox.height() <= area.height() / 4) {
            break;
        }
    }
    painter.setFont(font);
    // The title, then as much space as one of its lines below it.
    const double titleHeight = titleBox.height() + QFontMetricsF(font, &writer).height();
    const QSizeF diagram = source.Size();
    const double fit =
        std::min(area.width() / diagram.width(), (area.height() - titleHeight) / diagram.height());
    if (fit < 1 && source.RowCount() > 1) {
        PaintRowsOnSheets(source, title, titleBox.height(), titleHeight, writer, painter);
        return;
    }
    const double top = (area.height() - titleHeight - diagram.height() * fit) / 2;
    painter.drawText(QRectF(0, top, area.width(), titleBox.height()), flags, title);
    painter.translate((area.width() - diagram.width() * fit) / 2, top + titleHeight);
    painter.scale(fit, fit);
    PaintDiagram(source, painter);
}

QByteArray PdfOf(const DiagramSource& source, const DiagramFileOptions& options) {
    const FileWords words = WordsOf(source);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PixelsPerInch);
    writer.setTitle(words.Title);
    writer.setCreator(words.Program);
    if (options.Page) {
        writer.setPageSize(QPageSize(*options.Page));
        writer.setPageMargins(QMarginsF(SheetMargin, SheetMargin, SheetMargin, SheetMargin),
                              QPageLayout::Millimeter);
        QPainter painter(&writer);
        PaintOnSheet(source, words.Title, writer, painter);
    } else {
        // A page measures whole points: rounded up, it never cuts the picture.
        const QSizeF inches = QSizeF(source.Size() * options.Scale) / PixelsPerInch;
        const QSize points(static_cast<int>(std::ceil(inches.width() * 72)),
                           static_cast<int>(std::ceil(inches.height() * 72)));
        writer.setPageSize(QPageSize(points, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.scale(options.Scale, options.Scale);
        PaintDiagram(source, painter);
    }
    buffer.close();
    return WithPdfSubject(bytes, words.Description);
}

} // namespace

double SheetPrintableWidth(QPageSize::PageSizeId page) {
    return QPageSize(page).size(QPageSize::Point).width() - 2 * SheetMargin * 72 / 25.4;
}

std::optional<DiagramFormat> FormatNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("png")) {
        return DiagramFormat::Png;
    }
    if (lower == QLatin1String("svg")) {
        return DiagramFormat::Svg;
    }
    if (lower == QLatin1String("pdf")) {
        return DiagramFormat::Pdf;
    }
    if (lower == QLatin1String("vcd")) {
        return DiagramFormat::Vcd;
    }
    if (lower == QLatin1String("json")) {
        return DiagramFormat::WaveJson;
    }
    return std::nullopt;
}

std::optional<DiagramFormat> FormatOfFile(const QString& path) {
    return FormatNamed(QFileInfo(path).suffix());
}

bool IsPicture(DiagramFormat format) {
    return format == DiagramFormat::Png || format == DiagramFormat::Svg ||
           format == DiagramFormat::Pdf;
}

bool IsText(DiagramFormat format) {
    return format == DiagramFormat::Svg || format == DiagramFormat::Vcd ||
           format == DiagramFormat::WaveJson;
}

QByteArray DiagramFileContents(const DiagramSource& source, DiagramFormat format,
                               const DiagramFileOptions& options) {
    switch (format) {
    case DiagramFormat::Png:
        return PngOf(source, options.Scale);
    case DiagramFormat::Svg:
        return SvgOf(source, options.Scale);
    case DiagramFormat::Pdf:
        return PdfOf(source, options);
    case DiagramFormat::Vcd:
        return QByteArray::fromStdString(WriteVcd(source.Signals(), source.Description()));
    case DiagramFormat::WaveJson:
        return QByteArray::fromStdString(WriteWaveJson(source.Signals(), source.Description()));
    }
    return {};
}

QString SaveDiagramFile(const DiagramSource& source, const QString& path, DiagramFormat format,
                        const DiagramFileOptions& options) {
    // Made whole before the file is touched; a bitmap too large is not made at all.
    const QString tooLarge =
        format == DiagramFormat::Png ? source.BitmapRefusal(options.Scale) : QString();
    const QString reason = !tooLarge.isEmpty()
                               ? tooLarge
                               : WriteWholeFile(path, DiagramFileContents(source, format, options));
    if (reason.isEmpty()) {
        return {};
    }
    return QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2.")
        .arg(QuotedPath(path), reason);
}
