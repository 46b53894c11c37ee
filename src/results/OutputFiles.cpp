#include "results/OutputFiles.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

// Replacing a device, a FIFO or a folder with an output is never what was meant; a link is refused
// rather than written through to wherever it points.
QString OutputTargetProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return QStringLiteral("cannot write %1: it is a symbolic link").arg(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("cannot write %1: not a regular file").arg(path);
    return {};
}

bool PutInPlace(QTemporaryFile& temp, const QString& path, QString& error) {
    // Not only its owner's, as a temporary file is.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    std::error_code failed;
    // Replaces an older file as one step, on Linux and on Windows alike.
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), failed);
    if (failed) {
        error =
            QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(failed.message().c_str()));
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}
