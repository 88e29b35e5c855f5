// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StandardStreams.h"

#include "ui/output/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

// Fills the standard descriptors left closed at startup, then carries the program's text out
// through them. The flag is raised while they are being filled and read before standard output is
// written: once the null device sits there, writes to it would succeed and the lost contents would
// go unnoticed.
bool outputClosed = false;

} // namespace

void ReserveClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // F_GETFD only reads the descriptor's flags, so an open stream is left as it is; EBADF
        // means that the number is free.
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        outputClosed = outputClosed || stream == STDOUT_FILENO;
        // The lowest free number: the stream's own, since those before it are open.
        const int empty = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (empty >= 0 && empty != stream) {
            dup2(empty, stream);
            close(empty);
        }
    }
}

bool StandardOutputClosed() {
    return outputClosed;
}

void PrintError(const QString& text) {
    std::fputs((QStringLiteral("trameline : ") + text + QLatin1Char('\n')).toUtf8().constData(),
               stderr);
}

QString WriteStandardOutput(const QByteArray& contents) {
    if (StandardOutputClosed()) {
        return QStringLiteral("la sortie standard est fermée.");
    }
    errno = 0;
    // The flush belongs to the test: fwrite may merely fill the buffer, and a full disk would then
    // show only when it empties.
    const bool written = std::fwrite(contents.constData(), 1, contents.size(), stdout) ==
                             static_cast<std::size_t>(contents.size()) &&
                         std::fflush(stdout) == 0;
    if (written) {
        return {};
    }
    return QStringLiteral("la sortie standard n'a pas pu être écrite : %1.")
        .arg(SystemErrorText(errno));
}
