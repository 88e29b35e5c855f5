// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/PdfSubject.h"

namespace {

// A text string of the document information: UTF-16 with its byte order mark, in hex, which
// needs no escape.
QByteArray PdfText(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text) {
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return out + '>';
}

} // namespace

QByteArray WithPdfSubject(const QByteArray& pdf, const QString& subject) {
    // QPdfWriter writes the information first (object 1), then every other object, one
    // classic cross-reference table and the trailer.
    const qsizetype info = pdf.indexOf("\n/Title ");
    const qsizetype table = pdf.lastIndexOf("\nxref\n");
    const qsizetype start = pdf.lastIndexOf("\nstartxref\n");
    if (info < 0 || table < info || start < table || pdf.indexOf('\n', start + 11) < 0) {
        return pdf;
    }
    const qsizetype at = info + 1;
    const QByteArray entry = "/Subject " + PdfText(subject) + '\n';
    const qsizetype shift = entry.size();

    QByteArray out = pdf.left(at) + entry + pdf.mid(at, table + 1 - at);
    // The table: "xref", then subsections of a "first count" line and count entries of 20
    // bytes each, "oooooooooo ggggg n" and two bytes of line end.
    qsizetype line = table + 1;
    const auto readLine = [&]() {
        const qsizetype end = pdf.indexOf('\n', line);
        const QByteArray text = pdf.mid(line, end - line);
        line = end + 1;
        return text;
    };
    out += readLine() + '\n'; // "xref"
    while (line < start) {
        const QByteArray header = readLine();
        const QList<QByteArray> numbers = header.trimmed().split(' ');
        if (header.startsWith("trailer") || numbers.size() != 2) {
            out += pdf.mid(line - header.size() - 1, start + 1 - (line - header.size() - 1));
            break;
        }
        out += header + '\n';
        for (int n = numbers[1].toInt(); n > 0 && line + 20 <= start; --n) {
            QByteArray record = pdf.mid(line, 20);
            line += 20;
            const long long offset = record.left(10).toLongLong();
            if (record.at(17) == 'n' && offset >= at) {
                record.replace(0, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
            }
            out += record;
        }
    }
    // "startxref", the table's new place, "%%EOF".
    const qsizetype number = start + 11;
    const qsizetype numberEnd = pdf.indexOf('\n', number);
    out += "startxref\n" +
           QByteArray::number(pdf.mid(number, numberEnd - number).toLongLong() + shift) +
           pdf.mid(numberEnd);
    return out;
}
