#include "editing/FanParamEdits.h"

#include "settings/VarG5.h"

#include <array>

TParamEdit::TParamEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::string TParamEdit::Text() const {
    return text().toStdString();
}

void TParamEdit::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

Default::EditLookup TFormEditLocator::Find(Default::ParamForm form, const std::string& name,
                                           Default::IParamEdit*& edit) {
    edit = nullptr;
    if (form != Default::ParamForm::ProjectForm) return Default::EditLookup::Found;
    QWidget* control = form_ ? form_->findChild<QWidget*>(QString::fromStdString(name)) : nullptr;
    if (!control) return Default::EditLookup::NotFound;
    auto* paramEdit = qobject_cast<TParamEdit*>(control);
    if (!paramEdit) return Default::EditLookup::NotAnEdit;
    edit = paramEdit;
    return Default::EditLookup::Found;
}

bool BindParameterEdits(Session& session, Default::IParamEditLocator* locator,
                        const Default::ErrorHandler& onError) {
    Default::TDefaultParameters& params = session.Params;
    std::array<float, Default::kParamCount + 1> values{};
    for (int n = 1; n <= Default::kParamCount; ++n) values[size_t(n)] = params.ParamValue(n);
    const bool ok = params.InitParameters(onError, locator);
    for (int n = 1; n <= Default::kParamCount; ++n) params.SetParamValue(n, values[size_t(n)]);
    return ok;
}
