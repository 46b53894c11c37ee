#pragma once

// The per-user store of named string settings, one group per subkey.

#include <QHash>
#include <QString>

#include <memory>

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // False when the group or the value does not exist or cannot be read.
    virtual bool Read(const QString& group, const QString& name, QString& value) = 0;
    // False when the value could not be stored.
    virtual bool Write(const QString& group, const QString& name, const QString& value) = 0;
    // Deletes the value; false when it could not be deleted (a store that cannot forget).
    virtual bool Remove(const QString& group, const QString& name) {
        (void)group;
        (void)name;
        return false;
    }
    // Makes the written values durable; false when that failed.
    virtual bool Flush() { return true; }
};

// Keeps values in memory only (tests, and the overlay of a store that must not be written).
class MemorySettingsStore : public ISettingsStore {
public:
    bool Read(const QString& group, const QString& name, QString& value) override;
    bool Write(const QString& group, const QString& name, const QString& value) override;
    bool Remove(const QString& group, const QString& name) override;
    bool Contains(const QString& group, const QString& name) const;
    QString Value(const QString& group, const QString& name) const;
    int Count() const { return int(values_.size()); }

private:
    static QString Key(const QString& group, const QString& name) { return group + QChar('\\') + name; }
    QHash<QString, QString> values_;
};

// Reads through to a base store, writes only to memory: the base is never changed.
class OverlaySettingsStore : public ISettingsStore {
public:
    explicit OverlaySettingsStore(std::unique_ptr<ISettingsStore> base) : base_(std::move(base)) {}
    bool Read(const QString& group, const QString& name, QString& value) override;
    bool Write(const QString& group, const QString& name, const QString& value) override;
    const MemorySettingsStore& Written() const { return written_; }

private:
    std::unique_ptr<ISettingsStore> base_;
    MemorySettingsStore written_;
};

// QSettings: the user's own store (the registry key on Windows, an INI file elsewhere), or the INI
// file at a given path.
class QtSettingsStore : public ISettingsStore {
public:
    // The key below HKEY_CURRENT_USER on Windows.
    static constexpr const char* kSettingsKey = "SOFTWARE\\KORVALE\\ENERGY\\SETUP";

    QtSettingsStore();                                // the user's own store
    explicit QtSettingsStore(const QString& iniPath); // an INI file
    ~QtSettingsStore() override;
    bool Read(const QString& group, const QString& name, QString& value) override;
    bool Write(const QString& group, const QString& name, const QString& value) override;
    bool Remove(const QString& group, const QString& name) override;
    bool Flush() override;
    QString Location() const;
    // Why the file cannot be read, naming it; empty when it can be (or does not exist yet). The store
    // then holds its values in memory only and never writes that file.
    QString Problem() const;

private:
    void Open(const QString& iniPath);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
