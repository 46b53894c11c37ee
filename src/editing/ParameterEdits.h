#pragma once

// The numeric edits of the project form, each bound to one parameter of the registry ("A104" shows
// parameter 4), and the binding itself.

#include "engine/ParameterRegistry.h"

#include <QLineEdit>

#include <vector>

class QObject;
class Session;

class ParameterEdit : public QLineEdit, public Parameters::IParamEdit {
    Q_OBJECT

public:
    explicit ParameterEdit(QWidget* parent = nullptr);

    // The parameter number; written at creation and whenever the form is activated.
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    std::string Text() const override;
    void SetText(const std::string& text) override;

    // The number typed; 0 when the text is none.
    double Number() const;
    // Shows the value with the parameter's decimals, in at most seven significant digits.
    void ShowNumber(double value, int decimals);

private:
    int tag_ = 0;
};

// Finds the project form's parameter edits by name. The Setup dialog keeps its own values in the
// Setup model, so its parameters get no edit from here.
class FormEditLocator : public Parameters::IParamEditLocator {
public:
    explicit FormEditLocator(QWidget* form) : form_(form) {}
    Parameters::EditLookup Find(Parameters::ParamForm form, const std::string& name,
                                Parameters::IParamEdit*& edit) override;

private:
    QWidget* form_;
};

// Rebuilds the registry with the edits that `locator` finds bound, or with none for a null
// locator. The values the registry held (settings read before the form existed) are kept. False
// after a set-up error, which went to `onError`. The registry keeps the locator.
bool BindParameterEdits(Session& session, Parameters::IParamEditLocator* locator,
                        const Parameters::ErrorHandler& onError);

// Every numeric edit of the project form: the form owns one set and lends it to the steps that make
// or read edits, so that Set_Fields reaches each of them.
class ParameterEditSet {
public:
    // `form` is the widget under which the registry finds the edits by name.
    ParameterEditSet(Session& session, QWidget* form);

    // Gets the focus events of every edit made from now on.
    void SetFocusFollower(QObject* follower) { focusFollower_ = follower; }

    ParameterEdit* NewParamEdit(int n, QWidget* parent, int width = 0);
    ParameterEdit* ParamEdit(int n) const;
    // Mode 0: every edit shows its parameter; mode 1: every edit into its parameter, and the utility
    // name into every system in use.
    void Set_Fields(int mode);
    void Initialize_Edit(ParameterEdit* edit, int mode);
    void Initialize_Edit_ByIndex(int n, int mode);

    // The registry gets the edits found under the form; false after a set-up error.
    bool BindToRegistry(const Parameters::ErrorHandler& onError);
    // The registry keeps no edit, so that it points at none that is gone.
    void UnbindFromRegistry();
    // Every edit learns its parameter number; an edit without one ends the program.
    void WriteEditTags();

private:
    Session& session_;
    FormEditLocator locator_;
    QObject* focusFollower_ = nullptr;
    std::vector<ParameterEdit*> edits_;
};
