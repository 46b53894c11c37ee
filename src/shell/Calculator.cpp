#include "shell/Calculator.h"

#include <QStandardPaths>
#include <QStringList>

QString FindCalculator(const ExecutableFinder& find) {
#ifdef Q_OS_WIN
    Q_UNUSED(find);
    return QStringLiteral("calc.exe");
#else
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString path = find(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
#endif
}

QString FindExecutableOnPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}
