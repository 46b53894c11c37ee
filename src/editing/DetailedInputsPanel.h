#pragma once

// Step 3's inputs of the detailed estimate: a pump's design head (its static head is "Min. Head:"),
// a fan's set-point and design pressures, and every system's minimum speed. Shown only while the
// detailed estimate is on, each for the applications it applies to.

#include "engine/DetailedInputs.h"

#include <QWidget>

class QDoubleSpinBox;
class QLabel;

class DetailedInputsPanel : public QWidget {
public:
    explicit DetailedInputsPanel(QWidget* parent = nullptr);

    // `on`: the detailed estimate is on; `app`: 0 fan, 1 pump, 2 cooling tower.
    void ShowFor(bool on, int app);
    void ShowPressureUnit(const QString& unit);
    void Load(const Energy::DetailedInputs& inputs);
    Energy::DetailedInputs Inputs() const;

private:
    QDoubleSpinBox* designHead_ = nullptr;
    QDoubleSpinBox* fanMinPressure_ = nullptr;
    QDoubleSpinBox* fanDesignPressure_ = nullptr;
    QDoubleSpinBox* minSpeed_ = nullptr;
    QWidget* headLine_ = nullptr;
    QWidget* fanLine_ = nullptr;
    QList<QLabel*> pressureUnits_;
};
