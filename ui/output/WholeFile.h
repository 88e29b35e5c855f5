// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Every file the program saves is written here, whole or not at all: the contents go to a
// new file beside the target, which replaces the target only once all of it is on the disk.
// On a failure the target is left as it was, byte for byte, and nothing else is left
// behind. A symbolic link is written through. A device or a named pipe that is there is
// written into, as cp does, and never replaced; a pipe that no program reads, a disk and a
// socket are refused. Returns an empty text on success, else why the file could not be
// written, in French ("plus d'espace disponible sur le disque").
QString WriteWholeFile(const QString& path, const QByteArray& contents);

// A path as the messages show it: « /home/eleve/cours.png ».
QString QuotedPath(const QString& path);

// What the system's error (an errno value) means, in French words: its own texts are in
// English.
QString SystemErrorText(int error);
