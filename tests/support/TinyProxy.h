#pragma once

// tinyproxy started by the test on a free loopback port, with basic authentication and its own
// log, stopped when the object goes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

class TinyProxy {
public:
    ~TinyProxy() { Stop(); }

    // Empty when it runs, otherwise why not.
    QString Start(const QString& user, const QString& password) {
        const QString program = QStandardPaths::findExecutable(
            QStringLiteral("tinyproxy"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
        if (program.isEmpty()) return QStringLiteral("tinyproxy is not installed (scripts/install-deps)");
        {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0)) return QStringLiteral("no free port");
            port_ = probe.serverPort();
        }
        QFile config(dir_.filePath(QStringLiteral("tinyproxy.conf")));
        if (!config.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the configuration");
        config.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nLogFile \"%2\"\nLogLevel Info\n"
                                    "MaxClients 20\nAllow 127.0.0.1\nBasicAuth %3 %4\n")
                         .arg(port_)
                         .arg(LogPath(), user, password)
                         .toUtf8());
        config.close();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
        if (!process_.waitForStarted()) return QStringLiteral("tinyproxy did not start");
        // Ready once it accepts a connection.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (process_.state() != QProcess::Running)
                return QStringLiteral("tinyproxy ended: ") + QString::fromLocal8Bit(process_.readAll());
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(200)) return {};
            process_.waitForFinished(100);
        }
        return QStringLiteral("tinyproxy does not accept connections");
    }
    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished();
    }
    quint16 Port() const { return port_; }
    QString LogPath() const { return dir_.filePath(QStringLiteral("tinyproxy.log")); }
    QString Log() const {
        QFile log(LogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};
