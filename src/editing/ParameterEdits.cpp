#include "editing/ParameterEdits.h"

#include "editing/FormHelpers.h"
#include "settings/Session.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The characters an edit of parameter n takes: the longest text of its range with its decimals, and
// never fewer than the form's edits have always taken (6; 3 for the duty cycle).
int EditLength(const Parameters::ParameterRegistry& params, int n) {
    const bool duty = n >= 16 && n <= 35;
    size_t length = duty ? 3 : 6;
    const int decimals = params.ParamDecimals(n);
    for (float bound : {params.ParamMin(n), params.ParamMax(n)})
        length = std::max(length, Parameters::FormatFixed(bound, decimals, 7).size());
    return int(length);
}

} // namespace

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

ParameterEditSet::ParameterEditSet(Session& session, QWidget* form) : session_(session), locator_(form) {}

ParameterEdit* ParameterEditSet::NewParamEdit(int n, QWidget* parent, int width) {
    auto* edit = new ParameterEdit(parent);
    edit->setObjectName(QString::fromStdString(Parameters::ProjectEditName(n)));
    edit->SetTag(n);
    edit->setMaxLength(EditLength(session_.Params, n));
    // A comma gets through, so that leaving the edit can refuse the whole text rather than read
    // "0,08" as 8.
    InstallKeyFilter(edit, KeyFilter::Mode::AllowOnly, NumericKeys() + QLatin1Char(','));
    if (focusFollower_) edit->installEventFilter(focusFollower_);
    edit->setFixedWidth(width > 0 ? width : 72);
    edits_.push_back(edit);
    return edit;
}

ParameterEdit* ParameterEditSet::ParamEdit(int n) const {
    return dynamic_cast<ParameterEdit*>(session_.Params.Edit(n));
}

void ParameterEditSet::Initialize_Edit(ParameterEdit* edit, int mode) {
    if (!edit) return;
    const int n = edit->Tag();
    Parameters::ParameterRegistry& params = session_.Params;
    if (mode == 0) {
        edit->setEnabled(true);
        params.ShowParam(n);
    } else if (mode == 1) {
        params.SetParamValue(n, float(params.EditValue(n, 0)));
    }
}

void ParameterEditSet::Initialize_Edit_ByIndex(int n, int mode) {
    Initialize_Edit(ParamEdit(n), mode);
}

void ParameterEditSet::Set_Fields(int mode) {
    if (mode != 0 && mode != 1) return;
    for (ParameterEdit* edit : edits_) Initialize_Edit(edit, mode);
    if (mode == 1) {
        const std::string name = session_.ProjectData.UtilityName.toStdString();
        for (int k = 1; k <= session_.SystemCount(); ++k) session_.Project.System(k)->SetUtilityName(name);
    }
}

bool ParameterEditSet::BindToRegistry(const Parameters::ErrorHandler& onError) {
    return BindParameterEdits(session_, &locator_, onError);
}

void ParameterEditSet::UnbindFromRegistry() {
    BindParameterEdits(session_, nullptr, {});
}

void ParameterEditSet::WriteEditTags() {
    for (int n = 1; n <= Parameters::kParamCount; ++n)
        if (auto* edit = dynamic_cast<ParameterEdit*>(session_.Params.Edit(n))) edit->SetTag(n);
    for (ParameterEdit* edit : edits_)
        if (edit->Tag() == 0) {
            session_.Messages().Show(MessageKind::Warning, QStringLiteral("List Tag Number = 0"));
            std::exit(EXIT_FAILURE);
        }
}
