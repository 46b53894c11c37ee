#pragma once

// The duty cycle of the system definition: ten operating points (name, alternate rate, flow and
// time), their total, the duplicate warning and the chart that draws them.

#include "editing/SystemEstimates.h"

#include <QObject>

#include <array>
#include <functional>

class ParameterEditSet;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class Session;

class DutyCycleGroup : public QObject {
    Q_OBJECT

public:
    DutyCycleGroup(Session& session, ParameterEditSet& edits, QObject* parent = nullptr);

    QWidget* BuildGroup(QWidget* parent);
    // The point controls found by name under `root`; false when one is missing.
    bool InitializeControlArrays(QWidget* root);

    // Totals, marks and draws the duty cycle; false when it cannot be taken. Without `silent` a
    // failure is explained in a box.
    bool CheckDutyCycle(bool silent);
    // The default times of the application's row of the defaults.
    void RestoreDefaults(int applicationRow);
    // No duplicate mark, and a total of 100 % in black: the state of a cancelled edit.
    void ClearVerdict();
    void SetGraphButtonVisible(bool visible);
    // The static share of the system being edited (for imported speeds).
    void SetStaticShare(std::function<double()> staticShare) { staticShare_ = std::move(staticShare); }

    QString PointLabel(int i) const;
    void SetPointLabel(int i, const QString& text);
    bool UseAltRate(int i) const;
    void SetUseAltRate(int i, bool use);
    // Every point-name list gets its empty first item.
    void AddEmptyPointLabels();

signals:
    void restoreRequested();
    void graphRequested();

private:
    std::function<double()> staticShare_;
    void DrawDutyChart(const DutyCycleVerdict& verdict, bool totalFailed);

    Session& session_;
    ParameterEditSet& edits_;
    // Element i-1 for duty point i.
    std::array<QCheckBox*, kDutyRows> AltRateChecks{};
    std::array<QComboBox*, kDutyRows> PointLabelCombos{};
    QLabel* totalDutyCycle_ = nullptr;
    QLabel* duplicateLabel_ = nullptr;
    QChartView* dutyChart_ = nullptr;
    QPushButton* dutyCycleButton_ = nullptr;
};
