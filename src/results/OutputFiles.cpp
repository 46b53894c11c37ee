#include "results/OutputFiles.h"

#include <QFileInfo>

// Replacing a device, a FIFO or a folder with an output is never what was meant; a link is refused
// rather than written through to wherever it points.
QString OutputTargetProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return QStringLiteral("cannot write %1: it is a symbolic link").arg(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("cannot write %1: not a regular file").arg(path);
    return {};
}
