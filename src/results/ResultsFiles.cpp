#include "results/ResultsFiles.h"

namespace {
const QString kProjectExtension = QStringLiteral("KRVLEProj");
}

QString BuildFileFilter(const QString& description, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        if (!extension.isEmpty()) patterns << QStringLiteral("*.") + extension;
    if (patterns.isEmpty()) return {};
    const QString pattern = patterns.join(QLatin1Char(';'));
    const QString lead = description.isEmpty() ? QString() : description + QLatin1Char(' ');
    return lead + QLatin1Char('(') + pattern + QStringLiteral(")|") + pattern + QLatin1Char('|');
}

QString ProjectOpenFilter() {
    return BuildFileFilter(QStringLiteral("Energy Files"), {kProjectExtension, QString()});
}

QString ProjectSaveFilter() {
    return BuildFileFilter(QStringLiteral("Korvale Energy File Files"), {kProjectExtension});
}
