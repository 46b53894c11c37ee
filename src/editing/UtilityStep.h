#pragma once

// Step 2 of the project form: the utility's rates, demand charge and rebate, which apply to the
// whole project.

#include <QObject>
#include <QString>

#include <array>

class ParameterEditSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class Session;

class UtilityStep : public QObject {
    Q_OBJECT

public:
    UtilityStep(Session& session, ParameterEditSet& edits, QObject* parent = nullptr);

    QWidget* BuildPage(QWidget* parent);

    void ShowCurrency(const QString& symbol);
    // The choices of the step: as a system carries them, or as the project data holds them.
    void ShowChoices(const QString& utilityName, int demandUnit, bool rebateOneTime);
    void ShowProjectChoices();
    void PrepareNewProject();
    // Back to the defaults of the utility information.
    void bibStp2_RstrClick();

private:
    void UtilityEditChanged(int n, const QString& text);
    void UtilityNameChanged(const QString& text);

    Session& session_;
    ParameterEditSet& edits_;
    QLineEdit* utilityName_ = nullptr;
    QRadioButton* incentive01_ = nullptr;
    QRadioButton* incentive02_ = nullptr;
    QComboBox* kvaKw_ = nullptr;
    std::array<QLabel*, 4> currencyLabels_{}; // Curr_01 .. Curr_04
};
