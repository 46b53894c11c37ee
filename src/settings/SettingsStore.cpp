#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

bool MemorySettingsStore::Read(const QString& group, const QString& name, QString& value) {
    const auto it = values_.constFind(Key(group, name));
    if (it == values_.constEnd()) return false;
    value = *it;
    return true;
}

bool MemorySettingsStore::Write(const QString& group, const QString& name, const QString& value) {
    values_.insert(Key(group, name), value);
    return true;
}

bool MemorySettingsStore::Remove(const QString& group, const QString& name) {
    values_.remove(Key(group, name));
    return true;
}

bool MemorySettingsStore::Contains(const QString& group, const QString& name) const {
    return values_.contains(Key(group, name));
}

QString MemorySettingsStore::Value(const QString& group, const QString& name) const {
    return values_.value(Key(group, name));
}

bool OverlaySettingsStore::Read(const QString& group, const QString& name, QString& value) {
    if (written_.Read(group, name, value)) return true;
    return base_ && base_->Read(group, name, value);
}

bool OverlaySettingsStore::Write(const QString& group, const QString& name, const QString& value) {
    return written_.Write(group, name, value);
}

struct QtSettingsStore::Impl {
    std::unique_ptr<QSettings> settings;
    // Instead of a file that cannot be read: the values of this run, never written anywhere.
    MemorySettingsStore memory;
    QString location;
    QString problem;
};

namespace {

QString CannotRead(const QString& path, const QString& reason) {
    return QStringLiteral("The settings cannot be read from \"%1\" (%2). The program goes on with the "
                          "default settings and leaves that file as it is.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Looked at before QSettings opens the file: it would block for good on a FIFO.
QString ProblemBeforeOpening(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {}; // the first run makes it
    if (!info.isFile()) return CannotRead(path, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CannotRead(path, file.errorString());
    return {};
}

} // namespace

QtSettingsStore::QtSettingsStore() : impl_(std::make_unique<Impl>()) {
#ifdef Q_OS_WIN
    impl_->settings = std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromLatin1(kSettingsKey), QSettings::NativeFormat);
    impl_->location = impl_->settings->fileName();
#else
    // Where QSettings keeps the user's INI file, named here so that it is looked at before it is opened.
    Open(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Korvale/Vantoro.ini"));
#endif
}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : impl_(std::make_unique<Impl>()) {
    Open(iniPath);
}

void QtSettingsStore::Open(const QString& iniPath) {
    impl_->location = iniPath;
    impl_->problem = ProblemBeforeOpening(iniPath);
    if (!impl_->problem.isEmpty()) return;
    auto settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    switch (settings->status()) {
    case QSettings::FormatError:
        impl_->problem = CannotRead(iniPath, QStringLiteral("not a settings file"));
        break;
    case QSettings::AccessError:
        if (QFileInfo::exists(iniPath)) impl_->problem = CannotRead(iniPath, QStringLiteral("no access"));
        break;
    case QSettings::NoError:
        break;
    }
    // Unchanged, it is never written back, not even when it is closed.
    if (impl_->problem.isEmpty()) impl_->settings = std::move(settings);
}

QtSettingsStore::~QtSettingsStore() {
    Flush();
}

bool QtSettingsStore::Read(const QString& group, const QString& name, QString& value) {
    if (!impl_->settings) return impl_->memory.Read(group, name, value);
    QSettings& s = *impl_->settings;
    const QString key = group + QChar('/') + name;
    // The status is not asked: it stays AccessError after one failed sync, while the values
    // held in memory remain readable.
    if (!s.contains(key)) return false;
    const QVariant v = s.value(key);
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        value = v.toString();
        return true;
    case QMetaType::QStringList:
        // An INI file written by another program may hold "0,8" unquoted, which QSettings splits.
        value = v.toStringList().join(QLatin1Char(','));
        return true;
    default:
        return false; // not a string (a registry number, say): reads as missing
    }
}

bool QtSettingsStore::Write(const QString& group, const QString& name, const QString& value) {
    if (!impl_->settings) return impl_->memory.Write(group, name, value);
    QSettings& s = *impl_->settings;
    s.setValue(group + QChar('/') + name, value);
    return s.status() == QSettings::NoError;
}

bool QtSettingsStore::Remove(const QString& group, const QString& name) {
    if (!impl_->settings) return impl_->memory.Remove(group, name);
    QSettings& s = *impl_->settings;
    s.remove(group + QChar('/') + name);
    return s.status() == QSettings::NoError;
}

bool QtSettingsStore::Flush() {
    if (!impl_->settings) return false; // nothing reaches the file
    impl_->settings->sync();
    return impl_->settings->status() == QSettings::NoError;
}

QString QtSettingsStore::Location() const {
    return impl_->location;
}

QString QtSettingsStore::Problem() const {
    return impl_->problem;
}
