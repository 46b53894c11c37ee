#include "files/RecoveryCopy.h"

#include "files/ProjectFile.h"
#include "settings/Session.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <array>
#include <cstring>

namespace Recovery {

namespace {

// The facts' lines, in this order, one block inside FILE INFO. The values are plain ASCII (texts
// percent-encoded), so no code page or line break of a path can reach the project's own lines.
constexpr std::array<const char*, 5> kFactLines = {
    "RECOVERY COPY OF : ", "RECOVERY PROJECT : ", "RECOVERY CHANGED : ",
    "RECOVERY PROCESS : ", "RECOVERY SHA-256 : ",
};

const QString kLockSuffix = QStringLiteral(".lock");

// The locks of the copies this process keeps: another copy's lock naming this process's id was
// left by an earlier program that had the same id.
QSet<QString>& OwnLocks() {
    static QSet<QString> locks;
    return locks;
}

QString LockPathOf(const QString& copy) {
    const QString path = QFileInfo(copy).absoluteFilePath();
    return QDir::cleanPath(path.left(path.size() - qsizetype(std::strlen(kCopySuffix))) + kLockSuffix);
}

QByteArray Sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Whether `lock` can be taken now: the program that held it has ended (or there was none).
bool TakeLeftLock(QLockFile& lock, const QString& path) {
    if (OwnLocks().contains(path)) return false;
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) return true;
    qint64 pid = 0;
    QString host, app;
    if (lock.error() != QLockFile::LockFailedError || !lock.getLockInfo(&pid, &host, &app)) return false;
    if (pid != QCoreApplication::applicationPid()) return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

} // namespace

QString DefaultFolder() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // State that outlives a run but is no document: the XDG state folder.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Korvale/Vantoro/recovery");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Korvale/Vantoro/Recovery");
#endif
}

QByteArray CopyBytes(const QByteArray& project, const CopyFacts& facts) {
    const std::array<QByteArray, 5> values = {
        QUrl::toPercentEncoding(facts.OriginalFile),
        QUrl::toPercentEncoding(facts.ProjectName),
        facts.Changed.toUTC().toString(Qt::ISODateWithMs).toLatin1(),
        QByteArray::number(facts.ProcessId),
        Sha256Hex(project),
    };
    QByteArray block;
    for (size_t i = 0; i < kFactLines.size(); ++i) block += kFactLines[i] + values[i] + "\r\n";
    // At the end of FILE INFO, the file's first section.
    const qsizetype nextSection = project.indexOf("\r\n[");
    QByteArray bytes = project;
    bytes.insert(nextSection < 0 ? project.size() : nextSection + 2, block);
    return bytes;
}

bool ReadCopy(const QString& path, CopyFacts& facts, QString& problem) {
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > kMaxProjectFileBytes || !file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("the file cannot be read");
        return false;
    }
    // Bounded even if the file grew after the size was looked at.
    const QByteArray bytes = file.read(kMaxProjectFileBytes + 1);
    if (bytes.size() > kMaxProjectFileBytes) {
        problem = QStringLiteral("the file cannot be read");
        return false;
    }
    const qsizetype start = bytes.indexOf(QByteArray("\r\n") + kFactLines[0]);
    if (start < 0) {
        problem = QStringLiteral("it is cut short or holds no recovery facts");
        return false;
    }
    std::array<QByteArray, 5> values;
    qsizetype at = start + 2;
    for (size_t i = 0; i < kFactLines.size(); ++i) {
        const qsizetype end = bytes.indexOf("\r\n", at);
        const QByteArray line = end < 0 ? QByteArray() : bytes.mid(at, end - at);
        if (!line.startsWith(kFactLines[i])) {
            problem = QStringLiteral("it is cut short or holds no recovery facts");
            return false;
        }
        values[i] = line.mid(qsizetype(std::strlen(kFactLines[i])));
        at = end + 2;
    }
    const QByteArray project = bytes.left(start + 2) + bytes.mid(at);
    bool pidOk = false;
    CopyFacts read;
    read.OriginalFile = QUrl::fromPercentEncoding(values[0]);
    read.ProjectName = QUrl::fromPercentEncoding(values[1]);
    read.Changed = QDateTime::fromString(QString::fromLatin1(values[2]), Qt::ISODateWithMs);
    read.ProcessId = values[3].toLongLong(&pidOk);
    if (Sha256Hex(project) != values[4] || !read.Changed.isValid() || !pidOk) {
        problem = QStringLiteral("it is cut short or changed");
        return false;
    }
    facts = read;
    problem.clear();
    return true;
}

// ---- This program's copy ----------------------------------------------------------------------

OwnCopy::OwnCopy(QString folder) : folder_(std::move(folder)) {
    // The process id for people who look into the folder; the random part keeps a later program
    // that gets the same id from taking an older copy's name.
    const quint32 token = QRandomGenerator::system()->generate();
    path_ = QDir(folder_).filePath(QStringLiteral("vantoro-%1-%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(token, 8, 16, QLatin1Char('0')) +
                                   QLatin1String(kCopySuffix));
}

OwnCopy::~OwnCopy() {
    Remove();
}

bool OwnCopy::Prepare() {
    // The folder may have been removed while the program ran; it is made again with the lock.
    if (lock_ && QFileInfo(folder_).isDir()) return true;
    if (lock_) Remove();
    if (!QDir().mkpath(folder_) ||
        !QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        error_ =
            QStringLiteral("the folder %1 cannot be made private").arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    const QString lockPath = LockPathOf(path_);
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        error_ = QStringLiteral("the lock %1 cannot be made").arg(QDir::toNativeSeparators(lockPath));
        return false;
    }
    OwnLocks().insert(lockPath);
    lock_ = std::move(lock);
    return true;
}

bool OwnCopy::Write(Session& session) {
    if (!Prepare()) return false;
    QByteArray project = ProjectFileBytes(session);
    if (project == written_ && QFileInfo::exists(path_)) return true;
    const CopyFacts facts{session.ProjectFileName, session.ProjectData.ProjectName,
                          QDateTime::currentDateTimeUtc(), QCoreApplication::applicationPid()};
    const QByteArray bytes = CopyBytes(project, facts);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        error_ = QDir::toNativeSeparators(path_) + QStringLiteral(": ") + file.errorString();
        file.cancelWriting();
        return false;
    }
    written_ = std::move(project);
    error_.clear();
    return true;
}

void OwnCopy::Remove() {
    QFile::remove(path_);
    written_.clear();
    if (!lock_) return;
    OwnLocks().remove(lock_->fileName());
    lock_->unlock();
    lock_.reset();
}

// ---- Copies left behind -----------------------------------------------------------------------

std::vector<LeftCopy> FindLeftCopies(const QString& folder) {
    std::vector<LeftCopy> left;
    const QDir dir(folder);
    const QFileInfoList copies = dir.entryInfoList({QLatin1Char('*') + QLatin1String(kCopySuffix)},
                                                   QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString lockPath = LockPathOf(copy.filePath());
        auto lock = std::make_shared<QLockFile>(lockPath);
        if (!TakeLeftLock(*lock, lockPath)) continue;
        LeftCopy found{copy.filePath(), {}, {}, lock};
        ReadCopy(found.Path, found.Facts, found.Problem);
        left.push_back(std::move(found));
    }
    // A program killed between taking its lock and writing its first copy leaves only the lock.
    for (const QFileInfo& lockFile : dir.entryInfoList({QLatin1Char('*') + kLockSuffix}, QDir::Files)) {
        const QString path = lockFile.filePath();
        const QString copy = path.left(path.size() - kLockSuffix.size()) + QLatin1String(kCopySuffix);
        if (QFileInfo::exists(copy)) continue;
        QLockFile lock(path);
        if (TakeLeftLock(lock, path)) lock.unlock();
    }
    return left;
}

void Discard(LeftCopy& copy) {
    QFile::remove(copy.Path);
    if (copy.Lock) copy.Lock->unlock();
    copy.Lock.reset();
}

QString SetAside(LeftCopy& copy) {
    QString target = copy.Path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(target); ++n) target = copy.Path + QStringLiteral(".damaged-%1").arg(n);
    const bool moved = QFile::rename(copy.Path, target);
    if (copy.Lock) copy.Lock->unlock();
    copy.Lock.reset();
    return moved ? target : QString();
}

} // namespace Recovery
