#pragma once

// A small HTTP/1.1 server inside the test: serves fixed answers by path on a loopback port of this
// machine and records every request it was sent.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

struct TestHttpAnswer {
    TestHttpAnswer(int s = 200, QByteArray b = {}) : status(s), body(std::move(b)) {}
    int status = 200;
    QByteArray body;
    // Sends only this many bytes of the body and then closes (a lost connection), or with `stall` keeps
    // the connection open without sending more.
    qint64 cutAfter = -1;
    bool stall = false;
    // A slow server: the answer waits until the test calls Release().
    bool held = false;
    // A trickling server: one byte of the body every so many milliseconds.
    int trickleMs = 0;
    // An endless body: the body is sent over and over until the client goes.
    bool endless = false;
    // The Content-Length announced; -1: the body's own, or none for an endless body.
    qint64 announcedLength = -1;
    QByteArray requiredAuthorization; // "user:password"; other requests get 401
};

struct TestHttpRequest {
    QByteArray method, target;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

class TestHttpServer : public QObject {
public:
    // Listens on the address this machine's own host name resolves to; that must be a loopback
    // address (see HostName()).
    bool Start() {
        const QHostInfo info = QHostInfo::fromName(HostName());
        for (const QHostAddress& a : info.addresses()) {
            if (a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
                address_ = a;
                break;
            }
        }
        if (address_.isNull()) return false;
        connect(&server_, &QTcpServer::newConnection, this, [this] { Accept(); });
        return server_.listen(address_, 0);
    }
    static QString HostName() { return QHostInfo::localHostName(); }
    QHostAddress Address() const { return address_; }
    quint16 Port() const { return server_.serverPort(); }
    // The server named by host name: a proxy in between sees a name, not a loopback address.
    QString Url(const QString& path) const {
        return QStringLiteral("http://%1:%2%3").arg(HostName()).arg(Port()).arg(path);
    }
    void Serve(const QByteArray& path, const TestHttpAnswer& answer) { answers_[path] = answer; }
    const QList<TestHttpRequest>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // Bytes of trickling and endless bodies sent so far.
    qint64 BytesPumped() const { return pumped_; }
    // Sends the answers held so far to the clients still connected.
    void Release() {
        const QList<Held> held = std::move(held_);
        held_.clear();
        for (const Held& h : held)
            if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState) Send(h.socket, h.answer);
    }

private:
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    void Read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffers_.remove(socket);
        TestHttpRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        requests_.append(request);
        // A proxy may pass the absolute form on.
        QByteArray path = request.target;
        if (path.startsWith("http://")) path = path.mid(path.indexOf('/', 7));
        const auto it = answers_.constFind(path);
        TestHttpAnswer answer = it == answers_.constEnd() ? TestHttpAnswer{404, "not here\n"} : *it;
        if (!answer.requiredAuthorization.isEmpty() &&
            request.headers.value("authorization") != "Basic " + answer.requiredAuthorization.toBase64())
            answer = TestHttpAnswer{401, "who are you?\n"};
        if (answer.held) {
            held_.append({socket, answer});
            return;
        }
        Send(socket, answer);
    }
    void Send(QTcpSocket* socket, const TestHttpAnswer& answer) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " " +
                          (answer.status == 200   ? "OK"
                           : answer.status == 401 ? "Unauthorized"
                                                  : "Not Found") +
                          "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (answer.announcedLength >= 0 || !answer.endless)
            head += "Content-Length: " +
                    QByteArray::number(answer.announcedLength >= 0 ? answer.announcedLength
                                                                   : answer.body.size()) +
                    "\r\n";
        if (answer.status == 401) head += "WWW-Authenticate: Basic realm=\"updates\"\r\n";
        socket->write(head + "\r\n");
        if (answer.trickleMs > 0 || answer.endless) {
            Pump(socket, answer);
            return;
        }
        if (answer.cutAfter >= 0) {
            socket->write(answer.body.left(answer.cutAfter));
            if (answer.stall) return;
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        socket->write(answer.body);
        socket->disconnectFromHost();
    }

    // Keeps sending from the event loop, a byte at a time or as fast as the client takes it.
    void Pump(QTcpSocket* socket, const TestHttpAnswer& answer) {
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, answer, timer, sent = qint64(0)]() mutable {
            if (socket->state() != QAbstractSocket::ConnectedState || answer.body.isEmpty()) return;
            if (!answer.endless && sent >= answer.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            QByteArray chunk;
            if (answer.trickleMs > 0)
                chunk = answer.body.mid(sent % answer.body.size(), 1);
            else if (socket->bytesToWrite() < 256 * 1024)
                chunk = answer.body;
            socket->write(chunk);
            sent += chunk.size();
            pumped_ += chunk.size();
        });
        timer->start(answer.trickleMs);
    }

    QTcpServer server_;
    QHostAddress address_;
    std::atomic<qint64> pumped_ = 0;
    QHash<QByteArray, TestHttpAnswer> answers_;
    struct Held {
        QPointer<QTcpSocket> socket;
        TestHttpAnswer answer;
    };
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<TestHttpRequest> requests_;
    QList<Held> held_;
};

// The same server on a thread of its own: it keeps sending while the test's thread is busy, as a
// server on another machine does.
class ThreadedTestHttpServer {
public:
    ~ThreadedTestHttpServer() {
        if (context_) {
            Run([this] { server_.reset(); });
            context_->deleteLater();
        }
        thread_.quit();
        thread_.wait();
    }
    bool Start() {
        context_ = new QObject;
        context_->moveToThread(&thread_);
        thread_.start();
        bool ok = false;
        Run([&] {
            server_ = std::make_unique<TestHttpServer>();
            ok = server_->Start();
        });
        return ok;
    }
    void Serve(const QByteArray& path, const TestHttpAnswer& answer) {
        Run([&] { server_->Serve(path, answer); });
    }
    QString Url(const QString& path) const { return server_->Url(path); }
    qint64 BytesPumped() const { return server_->BytesPumped(); }

private:
    template <typename F> void Run(F f) {
        QMetaObject::invokeMethod(context_, f, Qt::BlockingQueuedConnection);
    }
    QThread thread_;
    QObject* context_ = nullptr; // lives on the thread; everything of the server runs through it
    std::unique_ptr<TestHttpServer> server_;
};
