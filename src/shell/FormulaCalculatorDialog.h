#pragma once

// The formula calculators "TFm" (English units) and "TFm2" (metric units): one class, the unit system
// chosen at construction. The arithmetic lives in formulas/; this window reads the edits, remembers
// each input for the whole run, checks efficiencies, power factor and speed, and shows the results.

#include "formulas/FormulaTexts.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Session;

class FormulaCalculatorDialog : public QDialog {
    Q_OBJECT

public:
    FormulaCalculatorDialog(Session& session, Formulas::UnitSystem units, QWidget* parent = nullptr);
    ~FormulaCalculatorDialog() override;

    // Opens on the first page and runs until closed.
    void ShowModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Calc {
        Fan,
        Pump,
        Rotating,
        Linear,
        TorqueFromPower,
        TorqueFromForce,
        AccelerationTorque,
        SynchronousSpeed,
        Slip,
        Resistance,
        Current,
        Voltage,
        ThreePhase
    };
    struct Input {
        QString name;
        Calc calc;
        QLineEdit* edit = nullptr;
        double value = 0; // remembered for the whole run
        QString written;  // the text last written from the value: what the person has not changed
        bool returnPending = false;
        bool leftByReturn = false;
    };
    struct Calculator {
        Calc calc;
        QLabel* result = nullptr;
        QString title;
    };

    QWidget* BuildPage(const QString& title);
    QLineEdit* AddInput(class QFormLayout* form, const QString& name, const QString& caption,
                        const QString& hint, const QString& unit, Calc calc);
    void AddCalculator(QWidget* page, class QGridLayout* grid, int row, const QString& title, Calc calc,
                       const QString& resultName,
                       const std::vector<std::tuple<QString, QString, QString, QString>>& fields,
                       QComboBox* pressureUnits = nullptr);

    Input& In(const QString& name);
    double V(const QString& name) { return In(name).value; }
    void LeaveInput(Input& input);
    // Reads what the person typed into the calculator's edits since they were last written.
    void ReadTyped(Calc calc);
    void Recalculate(Calc calc, bool opening = false);
    void RewriteInputs();
    void ApplyThreePhaseChoice();
    // The specific gravity counts only for a head in feet of the fluid.
    void ApplyPumpPressureUnit();
    // The result label shows `text`; a screen reader reads it with the calculator's name.
    static void ShowResult(const Calculator& calculator, const QString& text);
    QString Text(std::string_view key) const;
    std::optional<QString> Shown(double value, std::string_view unitKey) const;

    Session& session_;
    Formulas::UnitSystem units_;
    QTabWidget* pages_ = nullptr;
    QComboBox* pressure1_ = nullptr;
    QComboBox* pressure2_ = nullptr;
    QComboBox* selac_ = nullptr;
    std::vector<Input> inputs_;
    std::vector<Calculator> calculators_;
};
