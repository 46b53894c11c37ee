#pragma once

// The Preferences line of Program Setup that sets how often the recovery copy of unsaved work is
// written at least.

#include <QWidget>

class QSpinBox;
class SettingsRegistry;

class RecoveryIntervalRow : public QWidget {
public:
    explicit RecoveryIntervalRow(QWidget* parent);

    // Shows the stored interval.
    void Load(const SettingsRegistry& registry);
    // Stores the interval when the person changed it since Load.
    void Store(SettingsRegistry& registry);

    QSpinBox* Seconds() const { return seconds_; }

private:
    QSpinBox* seconds_ = nullptr;
    int shown_ = 0;
};
