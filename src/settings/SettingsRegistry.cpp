#include "settings/SettingsRegistry.h"

#include "engine/ParameterRegistry.h"

bool SettingsRegistry::OpenStore() {
    return store_ != nullptr;
}

void SettingsRegistry::CloseStore() {
    if (store_) store_->Flush();
}

bool SettingsRegistry::ParseWholeNumber(const QString& text, int& value) {
    // Decimal digits only: QString::toInt would also take blanks around the number.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    if (i == text.size()) return false;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9')) return false;
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok) return false;
    value = v;
    return true;
}

QString SettingsRegistry::ReadString(const QString& group, const QString& name,
                                     const QString& defaultValue) const {
    QString v;
    if (!store_ || !store_->Read(group, name, v)) return defaultValue;
    return v;
}

int SettingsRegistry::ReadInteger(const QString& group, const QString& name, int defaultValue) const {
    QString text;
    int v = 0;
    if (!store_ || !store_->Read(group, name, text) || !ParseWholeNumber(text, v)) return defaultValue;
    return v;
}

bool SettingsRegistry::ReadBool(const QString& group, const QString& name, bool defaultValue) const {
    QString text;
    int v = 0;
    if (!store_ || !store_->Read(group, name, text) || !ParseWholeNumber(text, v)) return defaultValue;
    return v > 0;
}

void SettingsRegistry::WriteString(const QString& group, const QString& name, const QString& value) {
    if (store_) store_->Write(group, name, value);
}

bool SettingsRegistry::Remove(const QString& group, const QString& name) {
    return store_ && store_->Remove(group, name);
}

void SettingsRegistry::WriteInteger(const QString& group, const QString& name, int value) {
    WriteString(group, name, QString::number(value));
}

void SettingsRegistry::WriteBool(const QString& group, const QString& name, bool value) {
    WriteString(group, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double SettingsRegistry::ReadRealSetting(const QString& group, const QString& name,
                                         const QString& defaultText) {
    double v = 0;
    if (Parameters::ParsePlainNumber(ReadString(group, name, defaultText).toStdString(), v)) return v;
    WriteString(group, name, defaultText);
    Parameters::ParsePlainNumber(defaultText.toStdString(), v);
    return v;
}
