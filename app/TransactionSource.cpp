// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TransactionSource.h"

#include "ui/output/WholeFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// Everything the stream holds, up to one byte past the most allowed; errno is set when it
// could not be read to its end.
std::string ReadAll(std::FILE* stream, bool& failed) {
    std::string text;
    char buffer[65536];
    std::size_t n = 0;
    // At exactly 16777216 bytes the loop still reads once more, so a longer source ends above the
    // limit instead of looking as if it just fitted.
    while (static_cast<long long>(text.size()) <= MaxTransactionText &&
           (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        text.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    failed = std::ferror(stream) != 0;
    return text;
}

} // namespace

std::optional<std::string> TransactionSourceText(const QString& value, QString& refusal) {
    const bool fromInput = value == QLatin1String("-");
    // A value typed directly is returned unchanged: neither the size limit nor the replacement of
    // line breaks below applies to it.
    if (!fromInput && !value.startsWith(QLatin1Char('@'))) {
        return value.toStdString();
    }
    const QString source = fromInput
                               ? QStringLiteral("l'entrée standard")
                               : QStringLiteral("le fichier %1").arg(QuotedPath(value.mid(1)));
    // Fills refusal and gives the empty result in one step. The added "e" makes "lu" agree with
    // the feminine "entrée".
    const auto unreadable = [&](int error) {
        refusal =
            QStringLiteral("--transaction %1 : %2 n'a pas pu être lu%3 : %4")
                .arg(value, source, fromInput ? QStringLiteral("e") : QString(),
                     error == ENOENT ? QStringLiteral("il n'existe pas") : SystemErrorText(error));
        return std::nullopt;
    };
    // Closes the opened file on every return. Standard input is never handed to it, so that stream
    // stays open.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
    if (!fromInput) {
        errno = 0;
        file.reset(std::fopen(QFile::encodeName(value.mid(1)).constData(), "rb"));
        if (!file) {
            return unreadable(errno);
        }
    }
    bool failed = false;
    // Cleared so that a failed read is not explained by an error left from an earlier call.
    errno = 0;
    std::string text = ReadAll(fromInput ? stdin : file.get(), failed);
    if (failed) {
        return unreadable(errno);
    }
    if (static_cast<long long>(text.size()) > MaxTransactionText) {
        refusal = QStringLiteral("--transaction %1 : %2 dépasse %3 Mio, le plus qu'une "
                                 "transaction lue peut compter")
                      .arg(value, source)
                      .arg(MaxTransactionText / (1024 * 1024));
        return std::nullopt;
    }
    // Each character is replaced one for one, so the length stays the same and a CR LF pair
    // becomes two spaces.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}
