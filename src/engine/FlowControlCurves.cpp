#include "engine/FlowControlCurves.h"
#include "engine/EnergyModel.h"

#include <algorithm>

namespace Parameters {

std::string EfficiencyValueName(const SetupEfficiencySettings& settings, int point) {
    return settings.Prefix + std::to_string(CurvePointFlow(point));
}

bool ApplyEfficiency(const EfficiencyContext& ctx, int type, CurveApply what) {
    SetupEfficiencySettings s;
    if (!ctx.Project || !ctx.Params || !EfficiencySettings(type, s)) return false;
    ProjectAnalysis& project = *ctx.Project;
    ParameterRegistry& params = *ctx.Params;

    for (int j = 1; j <= kCurvePoints; ++j) {
        const int n = s.Params[j - 1];
        double v = project.Efficiency(s.PrimaryApplication, s.Column, j);
        bool setParam = true;
        switch (what) {
        case CurveApply::FromFactory:
            // Defaults and stored values always use '.' as decimal mark.
            ParsePlainNumber(params.ParamDefaultText(n), v);
            break;
        case CurveApply::FromDialog:
            if (!ctx.Edits || !ParseEditNumber(ctx.Edits->EfficiencyText(type, j), ctx.Separators, v))
                continue;
            break;
        case CurveApply::ShowInDialog:
            if (ctx.Edits) ctx.Edits->SetEfficiencyText(type, j, FormatFixed(v, params.ParamDecimals(n)));
            continue;
        case CurveApply::FromParameters:
            v = params.ParamValue(n);
            setParam = false;
            break;
        case CurveApply::FromStore: {
            if (!ctx.Store) return false;
            const std::string name = EfficiencyValueName(s, j);
            const std::string defaultText = params.ParamDefaultText(n);
            if (!ParsePlainNumber(ctx.Store->ReadEfficiency(name, defaultText), v)) {
                ctx.Store->WriteEfficiency(name, defaultText);
                ParsePlainNumber(defaultText, v);
            }
            // A hand-edited store may hold anything: a point reads as the dialog would have let it be typed.
            v = std::clamp(v, double(params.ParamMin(n)), double(params.ParamMax(n)));
            break;
        }
        default:
            return false;
        }
        if (setParam) params.SetParamValue(n, static_cast<float>(v));
        project.SetEfficiency(s.PrimaryApplication, s.Column, v, j);
    }
    if (what != CurveApply::ShowInDialog)
        for (int app : s.FurtherApplications)
            if (app != 0) project.CopyEfficiencyColumn(app, s.Column, s.PrimaryApplication);
    return true;
}

bool StoreEfficiency(const EfficiencyContext& ctx, int type, CurveStore source) {
    SetupEfficiencySettings s;
    if (!ctx.Params || !ctx.Store || !EfficiencySettings(type, s)) return false;
    for (int j = 1; j <= kCurvePoints; ++j) {
        std::string text;
        if (source == CurveStore::FromDialog) {
            if (!ctx.Edits) return false;
            text = ctx.Edits->EfficiencyText(type, j);
        } else {
            text = ctx.Params->ParamText(s.Params[j - 1]);
        }
        ctx.Store->WriteEfficiency(EfficiencyValueName(s, j), text);
    }
    return true;
}

} // namespace Parameters
