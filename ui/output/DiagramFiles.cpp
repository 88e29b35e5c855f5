// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/DiagramFiles.h"

#include "export/RunSignals.h"
#include "export/VcdWriter.h"
#include "export/WaveJsonWriter.h"
#include "ui/output/DiagramPicture.h"
#include "ui/windows/Unit1.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace {

// The window's pixels are meant for 96 pixels per inch: a file's picture has the same size.
constexpr int PixelsPerInch = 96;

QByteArray PngOf(TForm1& window, int scale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DiagramImage(window, scale).save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgOf(TForm1& window, int scale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QSize size = DiagramSize(window);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(PixelsPerInch);
    generator.setSize(size * scale);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Chronogramme"));
    generator.setDescription(QStringLiteral("Trameline"));
    QPainter painter(&generator);
    PaintDiagram(window, painter);
    painter.end();
    // The generator gives the size in millimetres, which readers turn back into 607.99 or
    // 609 pixels: in pixels it is exact.
    const QSize pixels = size * scale;
    return QString::fromUtf8(bytes)
        .replace(QRegularExpression(QStringLiteral("^<svg width=\"[0-9.]+mm\" "
                                                   "height=\"[0-9.]+mm\""),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("<svg width=\"%1\" height=\"%2\"")
                     .arg(pixels.width())
                     .arg(pixels.height()))
        .toUtf8();
}

QByteArray PdfOf(TForm1& window, int scale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A page measures whole points: rounded up, it never cuts the picture.
    const QSizeF inches = QSizeF(DiagramSize(window) * scale) / PixelsPerInch;
    const QSize points(static_cast<int>(std::ceil(inches.width() * 72)),
                       static_cast<int>(std::ceil(inches.height() * 72)));
    QPdfWriter writer(&buffer);
    writer.setResolution(PixelsPerInch);
    writer.setPageSize(QPageSize(points, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Chronogramme"));
    writer.setCreator(QStringLiteral("Trameline"));
    QPainter painter(&writer);
    painter.scale(scale, scale);
    PaintDiagram(window, painter);
    painter.end();
    return bytes;
}

QString Quoted(const QString& path) {
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

// Why the file could not be written, from what stands in the way, in the user's words.
QString Reason(const QString& path, const QSaveFile& file) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return QStringLiteral("c'est le nom d'un dossier");
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists()) {
        return QStringLiteral("le dossier %1 n'existe pas").arg(Quoted(folder.filePath()));
    }
    if (!folder.isDir()) {
        return QStringLiteral("%1 n'est pas un dossier").arg(Quoted(folder.filePath()));
    }
    if (!folder.isWritable()) {
        return QStringLiteral("le dossier %1 est protégé en écriture")
            .arg(Quoted(folder.filePath()));
    }
    if (file.error() == QFileDevice::ResourceError) {
        return QStringLiteral("le disque est plein");
    }
    return QStringLiteral("erreur du système (%1)").arg(file.errorString());
}

} // namespace

std::optional<DiagramFormat> FormatOfFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return DiagramFormat::Png;
    }
    if (suffix == QLatin1String("svg")) {
        return DiagramFormat::Svg;
    }
    if (suffix == QLatin1String("pdf")) {
        return DiagramFormat::Pdf;
    }
    if (suffix == QLatin1String("vcd")) {
        return DiagramFormat::Vcd;
    }
    if (suffix == QLatin1String("json")) {
        return DiagramFormat::WaveJson;
    }
    return std::nullopt;
}

bool IsPicture(DiagramFormat format) {
    return format == DiagramFormat::Png || format == DiagramFormat::Svg ||
           format == DiagramFormat::Pdf;
}

QByteArray DiagramFileContents(TForm1& window, DiagramFormat format, int scale) {
    switch (format) {
    case DiagramFormat::Png:
        return PngOf(window, scale);
    case DiagramFormat::Svg:
        return SvgOf(window, scale);
    case DiagramFormat::Pdf:
        return PdfOf(window, scale);
    case DiagramFormat::Vcd:
        return QByteArray::fromStdString(WriteVcd(CaptureRun(window.State)));
    case DiagramFormat::WaveJson:
        return QByteArray::fromStdString(WriteWaveJson(CaptureRun(window.State)));
    }
    return {};
}

QString SaveDiagramFile(TForm1& window, const QString& path, DiagramFormat format, int scale) {
    // Made whole before the file is touched.
    const QByteArray contents = DiagramFileContents(window, format, scale);
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (written) {
        return {};
    }
    // The unfinished copy goes with the QSaveFile; an existing file stays as it was.
    return QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2.")
        .arg(Quoted(path), Reason(path, file));
}
