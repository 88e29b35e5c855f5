// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

bool outputClosed = false;

} // namespace

void ReserveClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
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
