#include "settings/ProgramSetupSettings.h"

#include "engine/EnergyModel.h"
#include "engine/FlowControlCurves.h"
#include "settings/DetailedSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString kCustomReport = QStringLiteral("CUSTOMREP");
const QString kUser = QStringLiteral("USER");

constexpr qsizetype kMaxCustomTitle = 30;
constexpr qsizetype kMaxCustomCurrency = 5;
constexpr qsizetype kMaxCurrencySymbol = 10;
constexpr int kCustomCurrencyMode = 3;

// The first n characters, never ending inside a surrogate pair.
QString LeftChars(const QString& text, qsizetype n) {
    QString s = text.left(n);
    if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    return s;
}

// A stored number as the dialog would have let it be typed: within its parameter's range, and the
// parameter's default when it is no number at all.
double FactorInRange(const Session& session, int param, double value) {
    const Parameters::Parameter* p = session.Params.Param(param);
    if (!p) return value;
    if (std::isnan(value)) return p->DefaultValue;
    return std::clamp(value, double(p->Min), double(p->Max));
}

void ApplyCurves(Session& session, const int (&types)[6], Parameters::CurveApply what) {
    const Parameters::EfficiencyContext curves = session.Curves();
    for (int type : types) Parameters::ApplyEfficiency(curves, type, what);
}

// The on/off preferences L1 .. L4 and L50 into the settings and the project; returns L3 as read,
// which the project may refuse. The start-up reads L4 as off by default, a reload as on.
bool LoadProgramFlags(Session& session, bool autoPowerUnitDefault) {
    const SettingsRegistry& reg = session.Regist;
    ProgramSettings& settings = session.Settings;
    settings.ReportCustomerBlock = reg.ReadProgramFlag(QStringLiteral("L1"), true);
    settings.ShowIntroScreen = reg.ReadProgramFlag(QStringLiteral("L2"), true);
    const bool cumulativePayback = reg.ReadProgramFlag(QStringLiteral("L3"), true);
    session.Project.SetCumulativePayback(cumulativePayback);
    settings.AutoPowerUnit = reg.ReadProgramFlag(QStringLiteral("L4"), autoPowerUnitDefault);
    settings.AutoUpdateCheck = reg.ReadProgramFlag(QStringLiteral("L50"), false);
    return cumulativePayback;
}

void LoadCustomSelected(Session& session) {
    SettingsRegistry& reg = session.Regist;
    session.Settings.Custom1Selected =
        reg.ReadBool(SettingsGroups::Efficiency, QStringLiteral("CUSTOM1"), false);
    session.Settings.Custom2Selected =
        reg.ReadBool(SettingsGroups::Efficiency, QStringLiteral("CUSTOM2"), false);
    session.Setup.Cust1Select = session.Settings.Custom1Selected;
    session.Setup.Cust2Select = session.Settings.Custom2Selected;
}

void LoadLogo(Session& session) {
    session.Settings.LogoFileName = LeftChars(
        session.Regist.ReadString(kCustomReport, QStringLiteral("LOGOFN"), QString()), kMaxLogoFileName);
    session.Setup.LogoFileN = session.Settings.LogoFileName;
}

void LoadReportTexts(Session& session) {
    session.Setup.PrBy = MemoLines(
        LeftChars(session.Regist.ReadString(kUser, QStringLiteral("PREP"), QString()), kMaxReportMemo));
    session.Setup.CompanyInfo = MemoLines(
        LeftChars(session.Regist.ReadString(kUser, QStringLiteral("CPINFO"), QString()), kMaxReportMemo));
}

void LoadCo2Factors(Session& session) {
    for (const Co2FactorField& f : kCo2Factors) {
        const QString defaultText = QString::fromStdString(session.Params.ParamDefaultText(f.Param));
        const double factor =
            session.Regist.ReadRealSetting(SettingsGroups::Carbon, f.StoredName, defaultText);
        session.Project.SetCo2Factor(f.Source, FactorInRange(session, f.Param, factor));
    }
}

void LoadPowerUnits(Session& session, bool defaultKw) {
    session.Setup.Kw = session.Regist.ReadProgramFlag(QStringLiteral("PS"), defaultKw);
    session.Setup.Hp = !session.Setup.Kw;
    session.Project.SetMetricPower(session.Setup.Kw);
}

void LoadMeasurementUnits(Session& session, bool defaultMetric) {
    session.Setup.Metric = session.Regist.ReadProgramFlag(QStringLiteral("DS"), defaultMetric);
    session.Setup.English = !session.Setup.Metric;
    session.Settings.MetricUnits = session.Setup.Metric;
    session.Setup.WeightLabel = WeightLabelText(session.Setup.Metric);
}

void LoadCustomCurrency(Session& session) {
    const QString stored = LeftChars(
        session.Regist.ReadString(SettingsGroups::Program, QStringLiteral("CC"), QStringLiteral("-")),
        kMaxCurrencySymbol);
    session.Settings.CustomCurrency = LeftChars(stored, kMaxCustomCurrency);
    session.Setup.CurrCustom = stored;
}

// `mode` is 0..3.
void ApplyCurrencyMode(Session& session, int mode) {
    session.Settings.CurrencyMode = mode;
    session.Setup.CheckCurrency(mode);
    session.Settings.CurrencySymbol =
        mode == kCustomCurrencyMode ? session.Settings.CustomCurrency : StandardCurrencySymbol(mode);
}

// A stored mode outside 0..3 is replaced in the store by `fallback`.
void LoadCurrencyMode(Session& session, int fallback) {
    session.Setup.CheckCurrency(-1);
    int mode = session.Regist.ReadInteger(SettingsGroups::Program, QStringLiteral("CS"), fallback);
    if (mode < 0 || mode > kCustomCurrencyMode) {
        mode = fallback;
        session.Regist.WriteInteger(SettingsGroups::Program, QStringLiteral("CS"), mode);
    }
    ApplyCurrencyMode(session, mode);
}

void ShowCo2Factors(Session& session) {
    for (const Co2FactorField& f : kCo2Factors)
        session.Setup.*f.Edit = Co2FactorText(session.Project.Co2Factor(f.Source));
}

void NotifyCustomMethodNames(Session& session) {
    if (!session.OnCustomMethodNamesChanged) return;
    const CustomMethodTexts names = CustomMethodNames(session);
    session.OnCustomMethodNamesChanged(names.Custom1, names.Custom2);
}

void NotifyIncentiveUnitTexts(Session& session) {
    if (!session.OnIncentiveUnitTextsChanged) return;
    const IncentiveUnitCaptions texts = IncentiveUnitTexts(session);
    session.OnIncentiveUnitTextsChanged(texts.PerPowerUnit, texts.PerSystem);
}

} // namespace

const std::array<Co2FactorField, Energy::kCo2Sources> kCo2Factors{{
    {0, QStringLiteral("Coal"), 39, QStringLiteral("CBFPCONV1"), &SetupModel::CfpLbs1},
    {1, QStringLiteral("Natural Gas"), 40, QStringLiteral("CBFPCONV2"), &SetupModel::CfpLbs2},
    {2, QStringLiteral("Oil"), 41, QStringLiteral("CBFPCONV3"), &SetupModel::CfpLbs3},
    {3, QStringLiteral("User defined"), 38, QStringLiteral("CBFPCONV"), &SetupModel::CfpLbs},
}};

QString WeightLabelText(bool metric) {
    return metric ? QStringLiteral("Kg") : QStringLiteral("Lbs");
}

QString Co2FactorText(double factor) {
    return QString::fromStdString(Parameters::FormatFixed(factor, 3));
}

QString StandardCurrencySymbol(int mode) {
    switch (mode) {
    case 0:
        return QString(QChar(0x20AC)); // euro sign
    case 1:
        return QStringLiteral("$");
    case 2:
        return QString(QChar(0x00A3)); // pound sign
    default:
        return {};
    }
}

QString PowerUnitText(bool metricPower) {
    return metricPower ? QStringLiteral("kW") : QStringLiteral("HP");
}

CustomMethodTexts CustomMethodNames(const Session& session) {
    const std::string title1 = session.Settings.Custom1Title.toStdString();
    const std::string title2 = session.Settings.Custom2Title.toStdString();
    return {QString::fromStdString(Parameters::MethodName(Parameters::mtCustom1, title1, title2)),
            QString::fromStdString(Parameters::MethodName(Parameters::mtCustom2, title1, title2))};
}

IncentiveUnitCaptions IncentiveUnitTexts(const Session& session) {
    const QString& symbol = session.Settings.CurrencySymbol;
    return {symbol + QLatin1Char('/') + PowerUnitText(session.Project.MetricPower()),
            symbol + QStringLiteral("/system")};
}

bool ParseSetupNumber(const QString& text, const Parameters::NumberSeparators& separators, double& value) {
    return Parameters::ParseEditNumber(text.toStdString(), separators, value);
}

std::optional<HeldNumber> HoldToParameter(const Session& session, int param, const QString& text) {
    const Parameters::Parameter* p = session.Params.Param(param);
    double typed = 0;
    if (!p || !ParseSetupNumber(text, session.Separators, typed)) return std::nullopt;
    HeldNumber held;
    held.Value = std::clamp(typed, double(p->Min), double(p->Max));
    held.Clamped = held.Value != typed;
    double plain = 0;
    if (!held.Clamped && Parameters::ParsePlainNumber(text.toStdString(), plain))
        held.Text = text;
    else
        held.Text =
            QString::fromStdString(Parameters::FormatFixed(held.Value, session.Params.ParamDecimals(param)));
    return held;
}

QString MemoText(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

QStringList MemoLines(const QString& text) {
    if (text.isEmpty()) return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void Load_OPT2(Session& session) {
    SettingsRegistry& reg = session.Regist;
    ProgramSettings& settings = session.Settings;
    SetupModel& setup = session.Setup;
    reg.OpenStore();

    setup.CfpLbsEnabled = true;
    for (const Co2FactorField& f : kCo2Factors)
        setup.*f.Edit = QString::fromStdString(session.Params.ParamText(f.Param));

    ApplyCurves(session, Parameters::kLoadOrder, Parameters::CurveApply::FromStore);
    LoadCustomSelected(session);

    settings.Custom1Title =
        LeftChars(reg.ReadString(SettingsGroups::Efficiency, QStringLiteral("CUSTOM1TITLE"),
                                 QStringLiteral("Custom 1")),
                  kMaxCustomTitle);
    settings.Custom2Title =
        LeftChars(reg.ReadString(SettingsGroups::Efficiency, QStringLiteral("CUSTOM2TITLE"),
                                 QStringLiteral("Custom 2")),
                  kMaxCustomTitle);
    setup.CustomTitle1 = settings.Custom1Title;
    setup.CustomTitle2 = settings.Custom2Title;

    LoadLogo(session);

    setup.L3 = LoadProgramFlags(session, false);
    setup.L1 = settings.ReportCustomerBlock;
    setup.L2 = settings.ShowIntroScreen;
    setup.L4 = settings.AutoPowerUnit;
    setup.L50 = settings.AutoUpdateCheck;
    LoadDetailedSettings(session, true);

    LoadReportTexts(session);
    LoadCo2Factors(session);
    LoadPowerUnits(session, false);
    LoadMeasurementUnits(session, false);
    LoadCustomCurrency(session);
    LoadCurrencyMode(session, 1);

    setup.CheckCo2Source(-1);
    int co2Source = reg.ReadInteger(SettingsGroups::Carbon, QStringLiteral("CFP"), 0);
    if (co2Source < 0 || co2Source > kUserDefinedCo2Source) co2Source = 0; // as the buttons show it
    session.Project.SetCo2Source(co2Source);
    setup.CheckCo2Source(co2Source >= 1 && co2Source <= 3 ? co2Source : 0);

    settings.Co2Title =
        LeftChars(reg.ReadString(SettingsGroups::Carbon, QStringLiteral("CFPDES"), QString()), kMaxCo2Title);
    setup.CfpDes = settings.Co2Title;

    ApplyCurves(session, Parameters::kLoadOrder, Parameters::CurveApply::ShowInDialog);
    ShowCo2Factors(session);
    EconomicsSettings::Load(session);

    Save_Opt(session);
    for (const Co2FactorField& f : kCo2Factors) {
        double v = 0;
        if (ParseSetupNumber(setup.*f.Edit, session.Separators, v))
            session.Params.SetParamValue(f.Param, static_cast<float>(v));
    }
    reg.CloseStore();
}

void Load_OPT(Session& session) {
    SettingsRegistry& reg = session.Regist;
    reg.OpenStore();

    ApplyCurves(session, Parameters::kLoadOrder, Parameters::CurveApply::FromStore);
    LoadCo2Factors(session);
    ApplyCurves(session, Parameters::kLoadOrder, Parameters::CurveApply::FromParameters);
    LoadCustomSelected(session);
    LoadLogo(session);

    // The check boxes are left as they are: the dialog shows these when it opens.
    LoadProgramFlags(session, true);
    LoadDetailedSettings(session, false);

    LoadReportTexts(session);
    LoadCo2Factors(session);
    LoadPowerUnits(session, true);
    LoadMeasurementUnits(session, true);
    LoadCustomCurrency(session);
    // A mode outside 0..3 becomes euro, in the store, the variables and the buttons alike.
    LoadCurrencyMode(session, 0);
    reg.CloseStore();
}

void Save_Opt(Session& session, const SetupModel* shown) {
    SettingsRegistry& reg = session.Regist;
    ProgramSettings& settings = session.Settings;
    SetupModel& setup = session.Setup;
    ProjectAnalysis& project = session.Project;
    reg.OpenStore();

    // Taken before the texts are tidied below: a text the person left alone is not theirs to store.
    const auto changed = [&setup, shown](auto member) { return !shown || setup.*member != shown->*member; };
    std::array<std::array<bool, Parameters::kCurvePoints>, 7> pointChanged{};
    for (size_t type = 0; type < pointChanged.size(); ++type)
        for (size_t j = 0; j < pointChanged[type].size(); ++j)
            pointChanged[type][j] =
                !shown || setup.EfficiencyEdits[type][j] != shown->EfficiencyEdits[type][j];
    std::array<bool, Energy::kCo2Sources> factorChanged{};
    for (const Co2FactorField& f : kCo2Factors) factorChanged[size_t(f.Source)] = changed(f.Edit);

    const QString oldSymbol = settings.CurrencySymbol;
    const bool oldMetricPower = project.MetricPower();
    const bool oldMetricUnits = settings.MetricUnits;
    const int oldCo2Source = project.Co2Source();
    std::array<double, Energy::kCo2Sources> oldFactors{};
    for (int source = 0; source < Energy::kCo2Sources; ++source)
        oldFactors[size_t(source)] = project.Co2Factor(source);
    const QString storedCc = reg.ReadString(SettingsGroups::Program, QStringLiteral("CC"), QString());
    const QString storedCfpDes = reg.ReadString(SettingsGroups::Carbon, QStringLiteral("CFPDES"), QString());

    // Points are stored and used as the next start reads them; a text that is no number stays as typed.
    for (int type : Parameters::kStoreOrder) {
        Parameters::SetupEfficiencySettings points;
        if (!Parameters::EfficiencySettings(type, points)) continue;
        for (int j = 1; j <= Parameters::kCurvePoints; ++j) {
            QString& text = setup.EfficiencyEdits[size_t(type)][size_t(j - 1)];
            if (const auto held = HoldToParameter(session, points.Params[size_t(j - 1)], text))
                text = held->Text;
        }
    }
    // An emptied or unreadable factor keeps the one in force.
    for (const Co2FactorField& f : kCo2Factors) {
        QString& text = setup.*f.Edit;
        const auto held = HoldToParameter(session, f.Param, text);
        text = held ? held->Text : Co2FactorText(project.Co2Factor(f.Source));
    }

    const Parameters::EfficiencyContext curves = session.Curves();
    for (int type : Parameters::kStoreOrder) {
        Parameters::SetupEfficiencySettings points;
        if (!Parameters::EfficiencySettings(type, points)) continue;
        for (int j = 1; j <= Parameters::kCurvePoints; ++j)
            if (pointChanged[size_t(type)][size_t(j - 1)])
                curves.Store->WriteEfficiency(Parameters::EfficiencyValueName(points, j),
                                              setup.EfficiencyText(type, j));
    }
    for (int type : Parameters::kStoreOrder)
        Parameters::ApplyEfficiency(curves, type, Parameters::CurveApply::FromDialog);

    settings.Custom1Title = LeftChars(setup.CustomTitle1, kMaxCustomTitle);
    settings.Custom2Title = LeftChars(setup.CustomTitle2, kMaxCustomTitle);
    if (changed(&SetupModel::CustomTitle1))
        reg.WriteString(SettingsGroups::Efficiency, QStringLiteral("CUSTOM1TITLE"), settings.Custom1Title);
    if (changed(&SetupModel::CustomTitle2))
        reg.WriteString(SettingsGroups::Efficiency, QStringLiteral("CUSTOM2TITLE"), settings.Custom2Title);
    NotifyCustomMethodNames(session);

    if (changed(&SetupModel::Cust1Select))
        reg.WriteBool(SettingsGroups::Efficiency, QStringLiteral("CUSTOM1"), setup.Cust1Select);
    if (changed(&SetupModel::Cust2Select))
        reg.WriteBool(SettingsGroups::Efficiency, QStringLiteral("CUSTOM2"), setup.Cust2Select);
    settings.Custom1Selected = setup.Cust1Select;
    settings.Custom2Selected = setup.Cust2Select;

    if (changed(&SetupModel::LogoFileN))
        reg.WriteString(kCustomReport, QStringLiteral("LOGOFN"), setup.LogoFileN);
    settings.LogoFileName = setup.LogoFileN;

    if (changed(&SetupModel::PrBy)) reg.WriteString(kUser, QStringLiteral("PREP"), MemoText(setup.PrBy));
    if (changed(&SetupModel::CompanyInfo))
        reg.WriteString(kUser, QStringLiteral("CPINFO"), MemoText(setup.CompanyInfo));

    if (changed(&SetupModel::L1)) reg.WriteProgramFlag(QStringLiteral("L1"), setup.L1);
    if (changed(&SetupModel::L2)) reg.WriteProgramFlag(QStringLiteral("L2"), setup.L2);
    if (changed(&SetupModel::L3)) reg.WriteProgramFlag(QStringLiteral("L3"), setup.L3);
    if (changed(&SetupModel::L4)) reg.WriteProgramFlag(QStringLiteral("L4"), setup.L4);
    if (changed(&SetupModel::L50)) reg.WriteProgramFlag(QStringLiteral("L50"), setup.L50);
    SaveDetailedSettings(session, shown);

    if (changed(&SetupModel::Kw)) reg.WriteProgramFlag(QStringLiteral("PS"), setup.Kw);
    project.SetMetricPower(setup.Kw);

    if (changed(&SetupModel::Metric)) reg.WriteProgramFlag(QStringLiteral("DS"), setup.Metric);
    settings.MetricUnits = setup.Metric;
    setup.WeightLabel = WeightLabelText(setup.Metric);

    int mode = setup.CheckedCurrency();
    if (mode < 0) mode = 0;
    if (!shown || setup.CheckedCurrency() != shown->CheckedCurrency())
        reg.WriteInteger(SettingsGroups::Program, QStringLiteral("CS"), mode);
    settings.CurrencyMode = mode;
    if (mode == kCustomCurrencyMode) {
        settings.CurrencySymbol = LeftChars(setup.CurrCustom, kMaxCurrencySymbol);
        settings.CustomCurrency = LeftChars(setup.CurrCustom, kMaxCustomCurrency);
    } else {
        settings.CurrencySymbol = StandardCurrencySymbol(mode);
    }
    if (changed(&SetupModel::CurrCustom))
        reg.WriteString(SettingsGroups::Program, QStringLiteral("CC"), setup.CurrCustom);
    NotifyIncentiveUnitTexts(session);

    const int co2Source = setup.Cfp02 ? 1 : setup.Cfp03 ? 2 : setup.Cfp04 ? 3 : 0;
    project.SetCo2Source(co2Source);
    if (!shown || setup.CheckedCo2Source() != shown->CheckedCo2Source())
        reg.WriteInteger(SettingsGroups::Carbon, QStringLiteral("CFP"), co2Source);
    if (changed(&SetupModel::CfpDes))
        reg.WriteString(SettingsGroups::Carbon, QStringLiteral("CFPDES"), setup.CfpDes);
    settings.Co2Title = setup.CfpDes;

    for (const Co2FactorField& f : kCo2Factors)
        if (factorChanged[size_t(f.Source)])
            reg.WriteString(SettingsGroups::Carbon, f.StoredName, setup.*f.Edit);

    settings.ReportCustomerBlock = setup.L1;
    settings.ShowIntroScreen = setup.L2;
    project.SetCumulativePayback(setup.L3);
    settings.AutoPowerUnit = setup.L4;
    settings.AutoUpdateCheck = setup.L50;
    for (const Co2FactorField& f : kCo2Factors) {
        double v = 0;
        if (ParseSetupNumber(setup.*f.Edit, session.Separators, v)) project.SetCo2Factor(f.Source, v);
    }

    bool modified = settings.CurrencySymbol != oldSymbol || project.MetricPower() != oldMetricPower ||
                    settings.MetricUnits != oldMetricUnits || project.Co2Source() != oldCo2Source ||
                    setup.CurrCustom != storedCc || setup.CfpDes != storedCfpDes;
    for (int source = 0; source < Energy::kCo2Sources; ++source)
        modified = modified || project.Co2Factor(source) != oldFactors[size_t(source)];
    if (modified) session.ProjectModified = true;
    reg.CloseStore();
}
