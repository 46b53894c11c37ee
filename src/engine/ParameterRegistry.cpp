#include "engine/ParameterRegistry.h"

#include <cstdio>

namespace Parameters {

namespace {

constexpr std::array<uint16_t, kCurvePoints> kDutyFlow{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
constexpr std::array<uint16_t, kCurvePoints> kDutyTime{1, 2, 9, 17, 24, 17, 13, 11, 6, 0};

constexpr std::array<float, kCurvePoints> kDamperCurve{1.0f,    0.7683f, 0.5725f, 0.4098f, 0.2789f,
                                                       0.1767f, 0.1012f, 0.049f,  0.0179f, 0.0033f};
constexpr std::array<float, kCurvePoints> kInletVaneCurve{1.0f,  0.81f, 0.64f,  0.49f, 0.36f,
                                                          0.25f, 0.16f, 0.091f, 0.04f, 0.01f};

struct CurveGroup {
    int type;
    int firstParam;
    const char* prefix;
    const char* editPattern;
    int primaryApplication;
    std::array<int, 2> further;
    int column;
};

// Method types with a curve of their own, in the registry's registration order.
constexpr std::array<CurveGroup, 5> kCurveGroups{{
    {mtOutletDamper, 42, "DE", "DE%d", 1, {0, 0}, 4},
    {mtInletVane, 52, "IVE", "IvE%d", 1, {0, 0}, 3},
    {mtThrottlingValve, 62, "VAE", "VaE%d", 2, {0, 0}, 3},
    {mtCustom1, 72, "C1E", "C1E%d", 1, {2, 0}, 5},
    {mtCustom2, 82, "C2E", "C2E%d", 1, {2, 0}, 6},
}};

const CurveGroup* FindCurveGroup(int type) {
    for (const auto& g : kCurveGroups)
        if (g.type == type) return &g;
    return nullptr;
}

float CurveDefault(int type, int point) {
    switch (type) {
    case mtOutletDamper:
    case mtThrottlingValve:
        return kDamperCurve[point - 1];
    case mtInletVane:
        return kInletVaneCurve[point - 1];
    default:
        return 1.0f;
    }
}

std::array<FactoryDefault, kParamCount + 1> BuildFactoryTable() {
    std::array<FactoryDefault, kParamCount + 1> t{};
    auto set = [&t](int n, float def, float min, float max, float scale) { t[n] = {def, min, max, scale}; };
    set(1, 24, 1, 24, 1);
    set(2, 7, 1, 7, 1);
    set(3, 52, 1, 52, 1);
    set(4, 0.1f, 0, 10, 100);
    set(5, 0.1f, 0, 10, 100);
    set(6, 0, 0, 100, 100);
    set(7, 0, 0, 99999, 10);
    set(8, 20, 0.2f, 5000, 10);
    set(9, 4, 0, 2000, 10);
    set(10, 95, 50, 100, 10);
    set(11, 97, 50, 100, 10);
    set(12, 3000, 0, 1000000, 1);
    set(13, 0, 0, 100, 100);
    set(14, 0, 0, 1000000, 1);
    set(15, 1, 1, 100, 1);
    for (int j = 1; j <= kCurvePoints; ++j) {
        set(15 + j, kDutyTime[j - 1], 0, 100, 1);
        set(25 + j, kDutyFlow[j - 1], 0, 100, 1);
    }
    set(36, 10, 0, 1000, 10);
    set(37, 8760, 0, 8760, 1);
    set(38, 1, 0, 2, 1000);
    set(39, 0.705f, 0, 2, 1000);
    set(40, 0.419f, 0, 2, 1000);
    set(41, 0.55f, 0, 2, 1000);
    for (const auto& g : kCurveGroups)
        for (int j = 1; j <= kCurvePoints; ++j)
            set(g.firstParam + j - 1, CurveDefault(g.type, j), 0, 1, 10000);
    set(92, 0, 0, 9999, 10);
    set(93, 0, 0, 100, 10);
    return t;
}

bool ValidParam(int n) {
    return n >= 1 && n <= kParamCount;
}

} // namespace

std::string MethodName(int type, const std::string& custom1Title, const std::string& custom2Title) {
    switch (type) {
    case mtCustom1:
        return custom1Title.empty() ? "Custom 1" : custom1Title;
    case mtCustom2:
        return custom2Title.empty() ? "Custom 2" : custom2Title;
    case mtInletVane:
        return "Inlet Vane";
    case mtNone:
        return "None (Across-the-Line)";
    case mtOutletDamper:
        return "Outlet Damper";
    case mtThrottlingValve:
        return "Throttling Valve";
    case mtDrive:
        return "Adjustable Speed Drive";
    default:
        return {};
    }
}

int MethodTypeOfFlowControl(int appType, int flowControl) {
    switch (flowControl) {
    case 0:
        return appType == 1 ? mtThrottlingValve : mtInletVane;
    case 1:
        return mtOutletDamper;
    case 2:
        return mtCustom1;
    case 3:
        return mtCustom2;
    case 4:
        return mtNone;
    default:
        return -1;
    }
}

bool EfficiencySettings(int type, SetupEfficiencySettings& s) {
    s = SetupEfficiencySettings{};
    if (type == mtDrive) {
        s.PrimaryApplication = 1;
        s.FurtherApplications = {2, 3};
        s.Column = 1;
        s.Prefix = "VFDE";
        s.EditPattern = "VfdE%d";
        s.Params.fill(11);
    } else {
        const CurveGroup* g = FindCurveGroup(type);
        if (!g) return false;
        s.PrimaryApplication = g->primaryApplication;
        s.FurtherApplications = g->further;
        s.Column = g->column;
        s.Prefix = g->prefix;
        s.EditPattern = g->editPattern;
        for (int j = 1; j <= kCurvePoints; ++j) s.Params[j - 1] = g->firstParam + j - 1;
    }
    for (int j = 1; j <= kCurvePoints; ++j) {
        const auto& f = FactoryParameter(s.Params[j - 1]);
        s.DefaultTexts[j - 1] = FormatFixed(f.DefaultValue, DecimalsOfScale(f.Scale), 7);
    }
    return true;
}

int CurvePointFlow(int point) {
    return 110 - 10 * point;
}

uint16_t DefaultDutyFlow(int row, int point) {
    if (row < 1 || row > kDutyRows || point < 1 || point > kCurvePoints) return 0;
    return kDutyFlow[point - 1];
}

uint16_t DefaultDutyTime(int row, int point) {
    if (row < 1 || row > kDutyRows || point < 1 || point > kCurvePoints) return 0;
    return kDutyTime[point - 1];
}

const FactoryDefault& FactoryParameter(int n) {
    static const auto table = BuildFactoryTable();
    return table[ValidParam(n) ? n : 0];
}

std::string ProjectEditName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "A1%02d", n);
    return buf;
}

// ---- registry --------------------------------------------------------------------------------

ParameterRegistry::ParameterRegistry() = default;

bool ParameterRegistry::Fail(const std::string& message, int n) {
    std::string text = message.empty() ? "Unknown Error" : message;
    if (n > 0) text += "; Num = " + std::to_string(n);
    if (onError_) onError_(text);
    return false;
}

bool ParameterRegistry::New_Prm(int n, float defaultValue, float min, float max, float scale, ParamForm form,
                                const std::string& editName) {
    if (!ValidParam(n) || min >= max || defaultValue < min || defaultValue > max || scale < 1)
        return Fail("Default.NewPrm(): Invalid Parameter", n);
    Parameter p;
    p.DefaultValue = defaultValue;
    p.Min = min;
    p.Max = max;
    p.Scale = scale;
    p.DefaultText = FormatFixed(defaultValue, DecimalsOfScale(scale), 7);
    p.Value = defaultValue;
    p.Form = form;
    p.EditName = editName;
    if (form != ParamForm::None && locator_) {
        IParamEdit* edit = nullptr;
        switch (locator_->Find(form, editName, edit)) {
        case EditLookup::NotFound:
            return Fail("Default.New_Prm(): FindComponent() Failed", n);
        case EditLookup::NotAnEdit:
            return Fail("Default.New_Prm(): cmpEdit Type Cast Failed", n);
        case EditLookup::Found:
            p.Edit = edit;
            break;
        }
    }
    p.Registered = true;
    params_[n] = std::move(p);
    return true;
}

bool ParameterRegistry::New_Prm_Efficiency(int type, const std::string& pattern, int start, int step) {
    if (pattern.empty() || start < 0 || step == 0)
        return Fail("Default.New_Prm_Efficiency(): Invalid Parameter");
    const CurveGroup* g = FindCurveGroup(type);
    if (!g) return Fail("Default.New_Prm_Efficiency(): Invalid EfficiencyType");
    for (int j = 1; j <= kCurvePoints; ++j) {
        const int n = g->firstParam + j - 1;
        const auto& f = FactoryParameter(g->firstParam);
        char name[64];
        std::snprintf(name, sizeof name, pattern.c_str(), start - (j - 1) * step);
        if (!New_Prm(n, CurveDefault(type, j), f.Min, f.Max, f.Scale, ParamForm::SetupDialog, name))
            return false;
    }
    return true;
}

bool ParameterRegistry::New_Prm_Flow(int firstIndex, int row) {
    if (row < 1 || row > kDutyRows) return Fail("Default.New_Prm_Flow(): Invalid Parameter");
    if (firstIndex != 16 && firstIndex != 26) return Fail("Default.New_Prm_Flow(): Invalid FirstIndex");
    const auto& f = FactoryParameter(firstIndex);
    for (int j = 1; j <= kCurvePoints; ++j) {
        const int n = firstIndex + j - 1;
        const float def = firstIndex == 16 ? DefaultDutyTime(row, j) : DefaultDutyFlow(row, j);
        if (!New_Prm(n, def, f.Min, f.Max, f.Scale, ParamForm::ProjectForm, ProjectEditName(n))) return false;
    }
    return true;
}

bool ParameterRegistry::InitParameters(const ErrorHandler& onError, IParamEditLocator* locator) {
    onError_ = onError;
    locator_ = locator;
    auto onForm = [this](int n, ParamForm form, const std::string& name) {
        const auto& f = FactoryParameter(n);
        return New_Prm(n, f.DefaultValue, f.Min, f.Max, f.Scale, form, name);
    };
    auto project = [&](int n) { return onForm(n, ParamForm::ProjectForm, ProjectEditName(n)); };

    bool ok = true;
    for (int n : {1, 2, 3, 4, 5, 6, 13, 8, 9, 10}) ok = ok && project(n);
    ok = ok && onForm(11, ParamForm::SetupDialog, "VfdE100");
    for (int n : {12, 7, 14, 15}) ok = ok && project(n);
    ok = ok && New_Prm_Flow(16, 1) && New_Prm_Flow(26, 1);
    ok = ok && project(36) && project(37);
    ok = ok && onForm(38, ParamForm::SetupDialog, "CfpLbs") &&
         onForm(39, ParamForm::SetupDialog, "CfpLbs1") && onForm(40, ParamForm::SetupDialog, "CfpLbs2") &&
         onForm(41, ParamForm::SetupDialog, "CfpLbs3");
    for (const auto& g : kCurveGroups) ok = ok && New_Prm_Efficiency(g.type, g.editPattern, 100, 10);
    ok = ok && project(92) && project(93);
    initialized_ = ok;
    return ok;
}

const Parameter* ParameterRegistry::Param(int n) const {
    return ValidParam(n) ? &params_[n] : nullptr;
}

float ParameterRegistry::ParamValue(int n) const {
    return ValidParam(n) ? params_[n].Value : 0.0f;
}

void ParameterRegistry::SetParamValue(int n, float value) {
    if (ValidParam(n)) params_[n].Value = value;
}

float ParameterRegistry::ParamMin(int n) const {
    return ValidParam(n) ? params_[n].Min : 0.0f;
}

float ParameterRegistry::ParamMax(int n) const {
    return ValidParam(n) ? params_[n].Max : 0.0f;
}

int ParameterRegistry::ParamDecimals(int n) const {
    return ValidParam(n) ? DecimalsOfScale(params_[n].Scale) : 0;
}

std::string ParameterRegistry::ParamText(int n) const {
    if (!ValidParam(n)) return {};
    return FormatFixed(params_[n].Value, ParamDecimals(n), 7);
}

std::string ParameterRegistry::ParamDefaultText(int n) const {
    return ValidParam(n) ? params_[n].DefaultText : std::string{};
}

IParamEdit* ParameterRegistry::Edit(int n) const {
    return ValidParam(n) ? params_[n].Edit : nullptr;
}

double ParameterRegistry::EditValue(int n, double fallback) const {
    IParamEdit* edit = Edit(n);
    double v = 0;
    if (!edit || !ParsePlainNumber(edit->Text(), v)) return fallback;
    return v;
}

void ParameterRegistry::ShowParam(int n) {
    if (IParamEdit* edit = Edit(n)) edit->SetText(ParamText(n));
}

void ParameterRegistry::ShowParamDefault(int n) {
    if (IParamEdit* edit = Edit(n)) edit->SetText(ParamDefaultText(n));
}

void ParameterRegistry::ShowDutyDefault(int n, int row) {
    IParamEdit* edit = Edit(n);
    if (!edit || row < 1 || row > kDutyRows) return;
    if (n >= 16 && n <= 25)
        edit->SetText(std::to_string(DefaultDutyTime(row, n - 15)));
    else if (n >= 26 && n <= 35)
        edit->SetText(std::to_string(DefaultDutyFlow(row, n - 25)));
}

} // namespace Parameters
