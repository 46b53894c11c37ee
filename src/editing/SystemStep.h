#pragma once

// Step 3 of the project form: the definition of one system. Field exits hold the parameter edits
// to their ranges and estimate what follows from the motor's power; the duty cycle is checked
// before any step change; the step moves a system between the form and the project.

#include "editing/ViewSelector.h"

#include <QObject>

#include <array>

class DutyCycleGroup;
class ParameterEdit;
class ParameterEditSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class Session;
struct ProjectFileInfo;

class SystemStep : public QObject {
    Q_OBJECT

public:
    SystemStep(Session& session, ParameterEditSet& edits, QObject* parent = nullptr);

    QWidget* BuildPanel(QWidget* parent);
    bool InitializeControlArrays(QWidget* root);
    // The lists' items and the session's hooks that rename them.
    void FillLists();
    void SetCustomMethodNames(const QString& custom1, const QString& custom2);
    void SetIncentiveUnitTexts(const QString& perPowerUnit, const QString& perSystem);

    void ShowUnits(const QString& currency, const QString& pressureUnits, const QString& powerUnits);
    void SetDutyGraphVisible(bool visible);
    // The incentive choices of the file just read.
    void ShowLoadedIncentive(const ProjectFileInfo& in);
    void PrepareNewProject();

    // Field exits.
    void LeaveFocusedEdit();
    // Holds the edit to its parameter's range; false when it is no parameter edit.
    bool CheckParameterRange(ParameterEdit* edit, float& value);

    bool CheckDutyCycle(bool silent);
    void RestoreDutyCycle();
    void ClearDutyCycleVerdict();
    void ApplyApplicationLayout();
    void Set_Application_Type(int appType);

    // The form into system k, and system k into the form.
    void Update_Record_System(int k);
    void Transfer_Record_To_System(int k);
    void Calculate_Single_System(int k, int mode);
    bool CatalogOverrideFlag() const { return catalogOverrideFlag_; }

signals:
    void dutyGraphRequested();
    // System k was calculated; its results are to be shown.
    void systemCalculated(int k);
    // The utility choices of Step 2 as a loaded system carries them.
    void utilityChoicesLoaded(const QString& utilityName, int demandUnit, bool rebateOneTime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ParamEditEntered(ParameterEdit* edit);
    void ParamEditLeft(ParameterEdit* edit);
    void EstimateMotorEfficiencyFromPower();
    // False when the table has no current for the power: the FLA is then left as it is.
    bool EstimateMotorCurrentFromPower();
    double PowerInHp() const;
    double VoltsAt(int index) const;
    void VoltageClassChange();
    void IncentiveUnitChange();
    void ShowIncentiveUnit(int unit);
    void ShowHoursMode(int value) { showHoursMode_.Show(value); }
    void ShowApplicationLayout(int value);

    Session& session_;
    ParameterEditSet& edits_;
    DutyCycleGroup* duty_ = nullptr;

    bool catalogOverrideFlag_ = false;
    bool flaTyped_ = false; // the FLA shown is the person's (or a system's) own, no estimate
    int shownSystem_ = 0;   // the system last loaded into the form; 0 after a new project
    float powerOnEntry_ = 0, flaOnEntry_ = 0, efficiencyOnEntry_ = 0, costOnEntry_ = 0;
    ParameterEdit* enteredEdit_ = nullptr;   // the parameter edit that has the focus, until it is left
    ParameterEdit* textOnEntryOf_ = nullptr; // the edit last entered, and what it held then
    QString textOnEntry_;
    ViewSelector showHoursMode_, showApplicationLayout_;

    QLineEdit* systemIndentification_ = nullptr;
    QComboBox* appType_ = nullptr;
    QComboBox* fanFlowControl_ = nullptr;
    QComboBox* pumpFlowControl_ = nullptr;
    QLabel* flowCaption_ = nullptr; // names the flow control list shown
    QComboBox* voltageClass_ = nullptr;
    QLabel* minHeadExt_ = nullptr;
    class DetailedInputsPanel* detailedInputs_ = nullptr;
    QLabel* powerLabel01_ = nullptr;
    QLineEdit* catNumber_ = nullptr;
    QCheckBox* autoSearch_ = nullptr;
    QCheckBox* bypassOption_ = nullptr;
    QRadioButton* yearSelect1_ = nullptr;
    QRadioButton* yearSelect2_ = nullptr;
    QComboBox* incentiveUnit_ = nullptr;
    QRadioButton* incentiveOneTime_ = nullptr;
    QRadioButton* incentiveYearly_ = nullptr;
    std::array<QLabel*, 3> currencyLabels_{}; // Curr_05 .. Curr_07
};
