#pragma once

// SettingsRegistry: every settings access goes through it. Reads never fail (they give the default) and
// failed writes are ignored, so a broken store never stops the program.

#include "settings/SettingsStore.h"

#include <QString>

// Groups of the store that several layers of the program read or write.
namespace SettingsGroups {
inline const QString Program = QStringLiteral("PROGRAM"); // program-wide preferences and paths
inline const QString Efficiency = QStringLiteral("EFF");  // flow-control curves and custom methods
inline const QString Carbon = QStringLiteral("CARBONFP"); // CO2 source, title and factors
} // namespace SettingsGroups

class SettingsRegistry {
public:
    explicit SettingsRegistry(ISettingsStore* store = nullptr) : store_(store) {}

    QString Path = QString::fromLatin1(QtSettingsStore::kSettingsKey);
    QString Section;

    void SetStore(ISettingsStore* store) { store_ = store; }
    ISettingsStore* Store() const { return store_; }

    bool OpenStore();
    void CloseStore();

    // Whole numbers: "2" reads as true, "-1" as false, a text that is no whole number as the default.
    bool ReadBool(const QString& group, const QString& name, bool defaultValue) const;
    int ReadInteger(const QString& group, const QString& name, int defaultValue) const;
    QString ReadString(const QString& group, const QString& name, const QString& defaultValue) const;
    void WriteBool(const QString& group, const QString& name, bool value);
    void WriteInteger(const QString& group, const QString& name, int value);
    void WriteString(const QString& group, const QString& name, const QString& value);
    // False when the store could not delete the value.
    bool Remove(const QString& group, const QString& name);

    // An on/off preference of the group PROGRAM ("L1" .. "L50", the first-run mark).
    bool ReadProgramFlag(const QString& name, bool defaultValue) const {
        return ReadBool(SettingsGroups::Program, name, defaultValue);
    }
    void WriteProgramFlag(const QString& name, bool value) {
        WriteBool(SettingsGroups::Program, name, value);
    }

    // A real with '.' as decimal mark; an unreadable text is replaced by the default text in the store.
    double ReadRealSetting(const QString& group, const QString& name, const QString& defaultText);

    // A whole number as the store reads it: optional sign and decimal digits, nothing else.
    static bool ParseWholeNumber(const QString& text, int& value);

private:
    ISettingsStore* store_ = nullptr;
};
