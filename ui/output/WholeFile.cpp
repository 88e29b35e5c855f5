// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/output/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {} // namespace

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
    default:
        return QStringLiteral("erreur du système n° %1").arg(error);
    }
}

namespace {

// Why the file could not be written: first what stands in the way of the path, else what
// the system said (error, its errno).
QString Reason(const QString& path, int error) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return QStringLiteral("c'est le nom d'un dossier");
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists()) {
        return QStringLiteral("le dossier %1 n'existe pas").arg(QuotedPath(folder.filePath()));
    }
    if (!folder.isDir()) {
        return QStringLiteral("%1 n'est pas un dossier").arg(QuotedPath(folder.filePath()));
    }
    if (!folder.isWritable()) {
        return QStringLiteral("le dossier %1 est protégé en écriture")
            .arg(QuotedPath(folder.filePath()));
    }
    return SystemErrorText(error);
}

} // namespace

QString QuotedPath(const QString& path) {
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

QString WriteWholeFile(const QString& path, const QByteArray& contents) {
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
