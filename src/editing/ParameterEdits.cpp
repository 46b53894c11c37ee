#include "editing/ParameterEdits.h"

#include "settings/Session.h"

#include <array>

ParameterEdit::ParameterEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::string ParameterEdit::Text() const {
    return text().toStdString();
}

void ParameterEdit::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

double ParameterEdit::Number() const {
    double value = 0;
    return Parameters::ParsePlainNumber(Text(), value) ? value : 0;
}

void ParameterEdit::ShowNumber(double value, int decimals) {
    setText(QString::fromStdString(Parameters::FormatFixed(value, decimals, 7)));
}

Parameters::EditLookup FormEditLocator::Find(Parameters::ParamForm form, const std::string& name,
                                             Parameters::IParamEdit*& edit) {
    edit = nullptr;
    if (form != Parameters::ParamForm::ProjectForm) return Parameters::EditLookup::Found;
    QWidget* control = form_ ? form_->findChild<QWidget*>(QString::fromStdString(name)) : nullptr;
    if (!control) return Parameters::EditLookup::NotFound;
    auto* paramEdit = qobject_cast<ParameterEdit*>(control);
    if (!paramEdit) return Parameters::EditLookup::NotAnEdit;
    edit = paramEdit;
    return Parameters::EditLookup::Found;
}

bool BindParameterEdits(Session& session, Parameters::IParamEditLocator* locator,
                        const Parameters::ErrorHandler& onError) {
    Parameters::ParameterRegistry& params = session.Params;
    std::array<float, Parameters::kParamCount + 1> values{};
    for (int n = 1; n <= Parameters::kParamCount; ++n) values[size_t(n)] = params.ParamValue(n);
    const bool ok = params.InitParameters(onError, locator);
    for (int n = 1; n <= Parameters::kParamCount; ++n) params.SetParamValue(n, values[size_t(n)]);
    return ok;
}
