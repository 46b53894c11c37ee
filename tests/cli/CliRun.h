#pragma once

// vantoro-cli run as a person runs it, with what it printed.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray raw; // stdout as written
};

// `env` adds to or replaces variables of this process's environment.
inline CliRun RunCli(const QStringList& args, const std::map<QString, QString>& env = {},
                     int timeoutMs = 120000) {
    QProcess p;
    if (!env.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : env) environment.insert(name, value);
        p.setProcessEnvironment(environment);
    }
    p.start(QStringLiteral(VANTORO_CLI), args);
    p.waitForFinished(timeoutMs);
    CliRun r;
    r.exitCode = p.exitCode();
    r.raw = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.raw);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
