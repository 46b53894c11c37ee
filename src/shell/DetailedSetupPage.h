#pragma once

// Program Setup's "Detailed estimate" page: the detailed estimate on or off, and whether the motor's
// and the drive's efficiency follow the load.

#include <QWidget>

class QCheckBox;
struct SetupModel;

class DetailedSetupPage : public QWidget {
public:
    explicit DetailedSetupPage(QWidget* parent = nullptr);

    void Show(const SetupModel& setup);
    void Take(SetupModel& setup) const;

private:
    void Follow();

    QCheckBox* on_ = nullptr;
    QCheckBox* partLoad_ = nullptr;
};
