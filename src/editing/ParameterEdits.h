#pragma once

// The numeric edits of the project form, each bound to one parameter of the registry ("A104" shows
// parameter 4), and the binding itself.

#include "engine/ParameterRegistry.h"

#include <QLineEdit>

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
