#include "settings/SettingsStore.h"

#include <QSettings>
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
};

QtSettingsStore::QtSettingsStore() : impl_(std::make_unique<Impl>()) {
#ifdef Q_OS_WIN
    impl_->settings = std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromLatin1(kSettingsKey), QSettings::NativeFormat);
#else
    impl_->settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("Korvale"), QStringLiteral("Vantoro"));
#endif
}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

QtSettingsStore::~QtSettingsStore() {
    Flush();
}

bool QtSettingsStore::Read(const QString& group, const QString& name, QString& value) {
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
    QSettings& s = *impl_->settings;
    s.setValue(group + QChar('/') + name, value);
    return s.status() == QSettings::NoError;
}

bool QtSettingsStore::Remove(const QString& group, const QString& name) {
    QSettings& s = *impl_->settings;
    s.remove(group + QChar('/') + name);
    return s.status() == QSettings::NoError;
}

bool QtSettingsStore::Flush() {
    impl_->settings->sync();
    return impl_->settings->status() == QSettings::NoError;
}

QString QtSettingsStore::Location() const {
    return impl_->settings->fileName();
}
