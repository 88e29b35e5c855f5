// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("plus d'espace disponible sur le disque");
    case EDQUOT:
        return QStringLiteral("quota d'espace disque dépassé");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EROFS:
        return QStringLiteral("le disque n'accepte que la lecture");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    case ENOENT:
        return QStringLiteral("le système ne permet pas d'y créer un fichier");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est le nom d'un dossier");
    case ELOOP:
        return QStringLiteral("les liens symboliques du chemin tournent en rond");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("le périphérique n'est pas disponible");
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return QStringLiteral("le fichier est occupé");
    case EPIPE:
        return QStringLiteral("le programme qui lisait s'est arrêté");
    case EBADF:
        return QStringLiteral("la destination est fermée");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    case EINVAL:
    case EOPNOTSUPP:
        return QStringLiteral("le système refuse d'y écrire");
    default:
        // Any other refusal, named as the system names it for whoever looks it up.
        return QStringLiteral("le système refuse l'écriture (%1)")
            .arg(QString::fromLatin1(strerrorname_np(error) ? strerrorname_np(error) : "?"));
    }
}

namespace {

// The path that a symbolic link leads to in the end, even to nothing; the path itself when
// it is no link.
QString FinalTarget(const QString& path) {
    QString target = path;
    for (int links = 0; links < 40 && QFileInfo(target).isSymLink(); ++links) {
        target = QFileInfo(target).symLinkTarget();
    }
    return target;
}

// Why the file could not be written: first what stands in the way of the path, else what
// the system said (error, its errno).
QString Reason(const QString& path, int error) {
    const QFileInfo target(FinalTarget(path));
    // A link is written through: what stands in the way is at its far end.
    const QString through =
        target.filePath() == path
            ? QString()
            : QStringLiteral(" (le lien mène à %1)").arg(QuotedPath(target.filePath()));
    if (target.isDir()) {
        return QStringLiteral("c'est le nom d'un dossier") + through;
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists()) {
        return QStringLiteral("le dossier %1 n'existe pas").arg(QuotedPath(folder.filePath())) +
               through;
    }
    if (!folder.isDir()) {
        return QStringLiteral("%1 n'est pas un dossier").arg(QuotedPath(folder.filePath())) +
               through;
    }
    if (!folder.isWritable()) {
        return QStringLiteral("le dossier %1 est protégé en écriture")
                   .arg(QuotedPath(folder.filePath())) +
               through;
    }
    return SystemErrorText(error);
}

// Writes the contents into a device or a named pipe that is already there, as cp does:
// nothing can replace it, and no copy beside it can be renamed over it. The opening never
// waits: a pipe that no program reads is refused rather than left hanging.
QString WriteInto(const QString& path, const struct stat& target, const QByteArray& contents) {
    if (S_ISBLK(target.st_mode)) {
        return QStringLiteral("c'est un disque entier (un périphérique de stockage) : rien n'y "
                              "est écrit");
    }
    if (S_ISSOCK(target.st_mode)) {
        return QStringLiteral("c'est une socket, pas un fichier");
    }
    const int fd =
        open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return S_ISFIFO(target.st_mode) && errno == ENXIO
                   ? QStringLiteral("c'est un tube nommé qu'aucun programme ne lit")
                   : SystemErrorText(errno);
    }
    // Once open, the writes wait for the reader as they would for a disk.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int error = 0;
    for (qsizetype done = 0; done < contents.size() && error == 0;) {
        const ssize_t n = write(fd, contents.constData() + done, contents.size() - done);
        if (n > 0) {
            done += n;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    return error == 0 ? QString() : SystemErrorText(error);
}

} // namespace

QString QuotedPath(const QString& path) {
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

QString WriteWholeFile(const QString& path, const QByteArray& contents) {
    // What the path leads to, links followed: a device or a pipe is written into, never
    // replaced by a file.
    struct stat target {};
    if (stat(QFile::encodeName(path).constData(), &target) == 0 && !S_ISREG(target.st_mode) &&
        !S_ISDIR(target.st_mode)) {
        return WriteInto(path, target, contents);
    }
    QSaveFile file(path);
    // Unbuffered, every write reaches the system at once and its failure is seen here. With
    // a buffer, contents smaller than it would first be written inside commit(), which can
    // then report success over a failed write and publish an empty or cut file.
    int error = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = errno;
    } else if (file.write(contents) != contents.size()) {
        error = errno;
        file.cancelWriting();
    } else if (file.commit()) {
        return {};
    } else {
        error = errno;
    }
    // The unfinished copy goes with the QSaveFile; an existing file stays as it was.
    return Reason(path, error);
}
