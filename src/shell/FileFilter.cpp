#include "shell/FileFilter.h"

#include <QStringList>

QString QtNameFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        if (patterns.isEmpty()) continue;
        // Qt reads the patterns from the parentheses at the end of the description.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        const QString shown = description.isEmpty() ? QString() : description + QLatin1Char(' ');
        entries << shown + QLatin1Char('(') + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}
