#pragma once

// What a step of the project form may ask of the form itself. The steps know each other only
// through the session and this; requests to change the view go out as the steps' signals.

#include <QString>

class ParameterEdit;
class QWidget;

class ProjectFormHost {
public:
    virtual ~ProjectFormHost() = default;

    // The form's window: the parent of the step pages and of their message boxes.
    virtual QWidget& Window() = 0;

    // Parameter edits: every numeric edit is made and kept by the form, so that Set_Fields reaches
    // each of them.
    virtual ParameterEdit* NewParamEdit(int n, QWidget* parent, int width = 0) = 0;
    virtual ParameterEdit* ParamEdit(int n) const = 0;
    virtual void Set_Fields(int mode) = 0;
    virtual void Initialize_Edit_ByIndex(int n, int mode) = 0;
    virtual QString GetPowerUnits() const = 0;
    virtual QString GetPressureUnits() const = 0;

    // Program Setup at the page with the given caption; the step shown is taken up again after it.
    virtual void OpenProgramSetup(const QString& page) = 0;
    // The project name field changed what the project is called.
    virtual void ProjectNameChanged() = 0;

    // The results of system k on Step 4 and in the graph views.
    virtual void ShowSystemResults(int k) = 0;
    // The utility choices of Step 2 as a loaded system carries them.
    virtual void ShowUtilityChoices(const QString& utilityName, int demandUnit, bool rebateOneTime) = 0;
};
