#include "report/ReportContent.h"

#include "report/ChartPictures.h"
#include "results/ResultsFormat.h"
#include "results/SystemTexts.h"

#include "engine/EnergyModel.h"
#include "engine/ParameterRegistry.h"
#include "files/ProjectFileOpen.h"
#include "settings/Session.h"

#include <QFileInfo>
#include <QLocale>

#include <array>

namespace {

constexpr int kYears = 5;
constexpr int kFirstTimeParam = 16; // time of point 1; points 1..10 are 16..25
constexpr int kFirstFlowParam = 26; // flow of point 1; points 1..10 are 26..35

const QString kNoName = QStringLiteral("Korvale Energy Project");
const QString kBlank = QStringLiteral(" ");

// "Field_Flow100" .. "Field_Flow10": the suffix of point n is its default flow.
QString PointField(const char* stem, int point) {
    return NumberedName(stem, Parameters::CurvePointFlow(point));
}

// The text an input field of parameter n shows for `value`: the parameter's decimals, "." as mark.
QString InputText(int n, double value) {
    const int decimals = Parameters::DecimalsOfScale(Parameters::FactoryParameter(n).Scale);
    return QString::fromStdString(Parameters::FormatFixed(value, decimals, 7));
}

class RecordWriter {
public:
    RecordWriter(Session& session, int k, ReportRecord& record)
        : session_(session), system_(*session.Project.System(k)), k_(k), record_(record),
          labels_(record.Results) {}

    void Write() {
        Identification();
        DriveAndMotor();
        Utility();
        Savings();
        PaybackAnalysis();
        DutyCycle();
        Operation();
        TextBoxes();
        record_.SystemPaybackColour = labels_.Colour(QStringLiteral("PaybackLabel02")).value_or(Qt::black);
        record_.ProjectPaybackColour = labels_.Colour(QStringLiteral("PaybackLabel023")).value_or(Qt::black);
    }

private:
    QString Label(const QString& name) const { return labels_.Text(name); }
    // An input amount as its field shows it, after the currency symbol.
    QString Money(int n, double value) const {
        return session_.Settings.CurrencySymbol + kBlank + InputText(n, value);
    }
    // The base rate, the alternate rate and the demand charge.
    std::array<QString, 3> UtilityAmounts() const {
        return {Money(4, system_.UtilityRate()), Money(5, system_.AltRate()),
                Money(6, system_.DemandCharge())};
    }
    void Var(const QString& name, const QString& text) { record_.Variables.Set(name, text); }
    void VarLabel(const QString& name, const QString& label) { Var(name, Label(label)); }
    void Box(const QString& name, const QString& text) { record_.TextBoxes.Set(name, text); }
    void BoxLabel(const QString& name, const QString& label) { Box(name, Label(label)); }

    void Identification() {
        for (const char* name :
             {"Application_Name", "Application_Name2", "Application_Name3", "Application_Name4",
              "Application_Name5", "Application_Name6", "System_Id01"})
            VarLabel(QLatin1String(name), QStringLiteral("SystemIdLabel"));
        VarLabel(QStringLiteral("Application_Field01"), QStringLiteral("SystemType"));
        VarLabel(QStringLiteral("System_Id02"), QStringLiteral("SystemType"));
        VarLabel(QStringLiteral("System_Id03"), QStringLiteral("FlowType"));
        VarLabel(QStringLiteral("Co2Label"), QStringLiteral("Co2LabelMain"));
        VarLabel(QStringLiteral("WeightLabel"), QStringLiteral("WeightLabelMain"));
        const QString catalog = QString::fromStdString(system_.CatalogNumber());
        Var(QStringLiteral("Field_Catalog01Label"),
            catalog.isEmpty() ? QString() : QStringLiteral("Catalog Number:"));
        Var(QStringLiteral("Field_Catalog01"), catalog);
    }

    void DriveAndMotor() {
        VarLabel(QStringLiteral("Field_DriveData01"), QStringLiteral("Equipment_Cost"));
        VarLabel(QStringLiteral("Field_DriveData02"), QStringLiteral("Install_Cost"));
        VarLabel(QStringLiteral("Field_DriveData03"), QStringLiteral("Util_Rebate"));
        VarLabel(QStringLiteral("Field_DriveData04"), QStringLiteral("lblStp3_ProjMgmt_NumbOfSyst_Valu"));
        VarLabel(QStringLiteral("Field_MotorData02"), QStringLiteral("lblStp3_ProjMgmt_MotrPowr_Valu"));
        VarLabel(QStringLiteral("Field_MotorData03"), QStringLiteral("lblStp3_ProjMgmt_MotrFla_Valu"));
        VarLabel(QStringLiteral("Field_MotorData04"), QStringLiteral("lblStp3_ProjMgmt_MotrEffc_Valu"));
        VarLabel(QStringLiteral("Field_MotorData05"), QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc_Valu"));
    }

    void Utility() {
        const std::array<QString, 3> amounts = UtilityAmounts();
        for (int i = 1; i <= 3; ++i) Var(NumberedName("Field_UtilityData0", i), amounts[size_t(i - 1)]);
        VarLabel(QStringLiteral("Field_UtilityData04"),
                 QStringLiteral("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"));
    }

    void Savings() {
        const char* single[] = {"Opr_Hours", "Present_Kw", "Kw_System"};
        const char* total[] = {"Tot_Opr_Hours", "Tot_Present_Kw", "Tot_Kw_System"};
        for (int i = 1; i <= 3; ++i) {
            VarLabel(NumberedName("Field_Savings0", i), QLatin1String(single[i - 1]));
            VarLabel(NumberedName("Field_SavingsTotal0", i), QLatin1String(total[i - 1]));
        }
        VarLabel(QStringLiteral("Field_SavingsTotal"), QStringLiteral("Kw_Saved"));
        VarLabel(QStringLiteral("Field_SavingsTotalTotal"), QStringLiteral("Tot_Kw_Saved"));

        const char* estimation[] = {"Energy_Saved", "Demand_Saved", "Tot_Single"};
        const char* estimationTotal[] = {"Tot_Energy_Saved", "Tot_Demand_Saved", "Tot_Multi"};
        const char* co2[] = {"Present_Co2", "Co2_System", "Co2_Saved"};
        const char* co2Total[] = {"Tot_Present_Co2", "Tot_Co2_System", "Tot_Co2_Saved"};
        for (int i = 1; i <= 3; ++i) {
            VarLabel(NumberedName("Field_EstimationSingle0", i), QLatin1String(estimation[i - 1]));
            VarLabel(NumberedName("Field_EstimationTotal0", i), QLatin1String(estimationTotal[i - 1]));
            VarLabel(NumberedName("Field_Single_Cfp0", i), QLatin1String(co2[i - 1]));
            VarLabel(NumberedName("Field_Total_Cfp0", i), QLatin1String(co2Total[i - 1]));
        }
        VarLabel(QStringLiteral("Field_SimplePaybackTime"), QStringLiteral("PaybackLabel02"));
    }

    void PaybackAnalysis() {
        VarLabel(QStringLiteral("Field_TotalPaybackY101"), QStringLiteral("Tot_Equipment_Cost"));
        VarLabel(QStringLiteral("Field_TotalPaybackYT01"), QStringLiteral("Tot_Equipment_Cost_5Years"));
        VarLabel(QStringLiteral("Field_TotalPaybackY102"), QStringLiteral("Tot_Install_Cost"));
        VarLabel(QStringLiteral("Field_TotalPaybackYT02"), QStringLiteral("Tot_Install_Cost_5Years"));
        VarLabel(QStringLiteral("Field_TotalPaybackY103"), QStringLiteral("Tot_Util_Rebate"));
        VarLabel(QStringLiteral("Field_TotalPaybackYT03"), QStringLiteral("Tot_Util_Rebate_5Years"));
        // The rebates of years 2 to 5 where the results page shows them.
        const bool yearly = labels_.IsVisible(kYearlyRebatePanel).value_or(false);
        for (int year = 2; year <= kYears; ++year)
            Var(NumberedName("Field_TotalPaybackY", year, "03"),
                yearly ? Label(NumberedName("Tot_Util_Rebate_Year", year)) : QString());
        for (int year = 1; year <= kYears; ++year) {
            VarLabel(NumberedName("Field_TotalPaybackY", year, "04"),
                     NumberedName("Tot_Energy_Saved_Year", year));
            VarLabel(NumberedName("Field_TotalPaybackTotal0", year),
                     NumberedName("Net_Cash_Flow_Year", year));
        }
        VarLabel(QStringLiteral("Field_TotalPaybackYT04"), QStringLiteral("Tot_Energy_Saved_After_5Years"));
        // The demand savings count in year 1 only, as the net cash flow takes them.
        VarLabel(QStringLiteral("Field_TotalPaybackY105"), QStringLiteral("Tot_Demand_Saved"));
        VarLabel(QStringLiteral("Field_TotalPaybackYT05"), QStringLiteral("Tot_Demand_Saved"));
        VarLabel(QStringLiteral("Field_TotalPaybackTTotal01"), QStringLiteral("Net_Cash_Flow_Total_5Year"));
        for (const char* name : {"PaybPerYear_Expn_FlowCtrl_Year1", "PaybPerYear_ExpnTotl_FlowCtrl_5YearSum",
                                 "PaybPerYear_ExpnTotl_FlowCtrl_Year1"})
            VarLabel(QLatin1String(name), QStringLiteral("lblStp5_") + QLatin1String(name));
    }

    void DutyCycle() {
        // The point-label header of the overview has an empty caption.
        Var(QStringLiteral("FlowPercentLabel"), QString());
        const int hours = ReportYearlyHours(session_, k_);
        for (int n = 1; n <= Energy::kPoints; ++n) {
            VarLabel(NumberedName("FlowPercentLabel", n, "_Value"), DutyPointNameLabel(n));
            Var(PointField("Field_Rate", n),
                system_.UseAltRate(n) ? QStringLiteral("A") : QStringLiteral("B"));
            Var(PointField("Field_Flow", n),
                InputText(kFirstFlowParam + n - 1, system_.FlowPercent(n)) + QStringLiteral(" %"));
            Var(PointField("Field_TimeFlow", n),
                InputText(kFirstTimeParam + n - 1, system_.TimePercent(n)) + QStringLiteral(" %"));
            Var(PointField("Field_TimeHFlow", n),
                QString::fromStdString(Parameters::FormatFixed(system_.TimePercent(n) / 100.0 * hours, 0)));
        }
    }

    void Operation() {
        if (system_.HoursMode() == 1) {
            const QString yearly = InputText(37, system_.HoursPerYear());
            Var(QStringLiteral("Field_Opr_Label1"), QStringLiteral("Hours per Year of Operation:"));
            Var(QStringLiteral("Field_Operation01"), yearly + QStringLiteral(" Hours"));
            for (const char* name :
                 {"Field_Opr_Label2", "Field_Opr_Label3", "Field_Operation02", "Field_Operation03"})
                Var(QLatin1String(name), kBlank);
            Var(QStringLiteral("Field_TotHours_Label"), QStringLiteral("Total Hours:"));
            Var(QStringLiteral("Field_TotalHours"), yearly + QStringLiteral(" Hrs"));
            return;
        }
        Var(QStringLiteral("Field_Opr_Label1"), QStringLiteral("Hours per Day of Operation:"));
        Var(QStringLiteral("Field_Operation01"),
            InputText(1, system_.HoursPerDay()) + QStringLiteral(" Hours"));
        Var(QStringLiteral("Field_Opr_Label2"), QStringLiteral("Days per Week of Operation:"));
        Var(QStringLiteral("Field_Operation02"),
            InputText(2, system_.DaysPerWeek()) + QStringLiteral(" Days"));
        Var(QStringLiteral("Field_Opr_Label3"), QStringLiteral("Weeks per Year of Operation:"));
        Var(QStringLiteral("Field_Operation03"),
            InputText(3, system_.WeeksPerYear()) + QStringLiteral(" Weeks"));
        Var(QStringLiteral("Field_TotHours_Label"), QStringLiteral("Total Hours:"));
        Var(QStringLiteral("Field_TotalHours"),
            QString::number(ReportYearlyHours(session_, k_)) + QStringLiteral(" Hours/Year"));
    }

    void TextBoxes() {
        const ProjectDataModel& data = session_.ProjectData;
        BoxLabel(QStringLiteral("Co2Label"), QStringLiteral("Co2LabelMain"));
        BoxLabel(QStringLiteral("WeightLabel"), QStringLiteral("WeightLabelMain"));
        Box(QStringLiteral("Company_Info_Field"), session_.Setup.CompanyInfo.join(QLatin1Char('\n')));
        Box(QStringLiteral("Customer_Info_Field"), session_.Settings.ReportCustomerBlock
                                                       ? BuildPreparedFor(data).join(QLatin1Char('\n'))
                                                       : QString());
        Box(QStringLiteral("PrepBy_Info_Field"), session_.Setup.PrBy.join(QLatin1Char('\n')));
        Box(QStringLiteral("Project_Name_Field"), data.ProjectName);
        Box(QStringLiteral("Project_No_Field"), data.ProjectName);
        const std::array<QString, 3> amounts = UtilityAmounts();
        Box(QStringLiteral("Summary_Page_Base_Rate_Label"), amounts[0]);
        Box(QStringLiteral("Summary_Page_Alternate_Rate_Label"), amounts[1]);
        Box(QStringLiteral("Summary_Page_Demand_Charge_Label"), amounts[2]);
        Box(QStringLiteral("Summary_Page_Utility_Label"),
            data.UtilityName.isEmpty() ? QString::fromStdString(system_.UtilityName()) : data.UtilityName);
        BoxLabel(QStringLiteral("Summary_Page_Present_System_Label"), QStringLiteral("Tot_Present_Kw3"));
        BoxLabel(QStringLiteral("Summary_Page_Drive_System_Label"), QStringLiteral("Tot_Kw_System3"));
        BoxLabel(QStringLiteral("Summary_Page_Energy_Saved_Label"), QStringLiteral("Tot_Kw_Saved3"));
        BoxLabel(QStringLiteral("Summary_Page_Present_System_Co2_Label"), QStringLiteral("Tot_Present_Co23"));
        BoxLabel(QStringLiteral("Summary_Page_Drive_System_Co2_Label"), QStringLiteral("Tot_Co2_System3"));
        BoxLabel(QStringLiteral("Summary_Page_Energy_Saved_Co2_Label"), QStringLiteral("Tot_Co2_Saved3"));
        BoxLabel(QStringLiteral("Summary_Page_Energy_Saved_Per_Year_Label"),
                 QStringLiteral("Tot_Energy_Saved3"));
        BoxLabel(QStringLiteral("Summary_Page_Demand_Savings_Per_Year_Label"),
                 QStringLiteral("Tot_Demand_Saved3"));
        BoxLabel(QStringLiteral("Summary_Page_Yearly_Savings_Label"), QStringLiteral("Tot_Multi3"));
        BoxLabel(QStringLiteral("Summary_Page_Simple_Payback_Label"), QStringLiteral("PaybackLabel023"));
        for (const char* name : {"Summary_Page_Total_Project_Cost_Label",
                                 "Summary_Page_Total_Project_Cost_Label2", "fmvSummary_ExpensesTotal"})
            BoxLabel(QLatin1String(name),
                     QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"));
        BoxLabel(QStringLiteral("fmvSummary_EquipmentCost"), QStringLiteral("Tot_Equipment_Cost3"));
        BoxLabel(QStringLiteral("fmvSummary_InstallationCost"), QStringLiteral("Tot_Install_Cost3"));
        BoxLabel(QStringLiteral("fmvSummary_TotalProjectRebates"), QStringLiteral("Tot_Util_Rebate3"));
        Box(QStringLiteral("Summury_Page_Utility_Incentive_Label"),
            session_.SystemCount() == 1
                ? InputText(92, system_.Incentive()) + kBlank + GetSystemMotorPowerRebatePer(session_, k_)
                : QString());
        const ProjectAnalysis& project = session_.Project;
        Box(QStringLiteral("fmvSummary_UtilityIncentiveRebate"),
            Money(7, project.ProjectRebate()) + QStringLiteral("; ") +
                (project.RebateOneTime() == 0 ? QStringLiteral("Yearly") : QStringLiteral("One-time")));
    }

    Session& session_;
    SystemAnalysis& system_;
    const int k_;
    ReportRecord& record_;
    const ResultsModel& labels_;
};

} // namespace

QStringList BuildPreparedFor(const ProjectDataModel& data) {
    QStringList lines;
    for (const QString* field : {&data.Contact, &data.Title, &data.Company, &data.Address})
        if (!field->isEmpty()) lines << *field;
    if (!data.City.isEmpty()) lines << data.City + QStringLiteral(", ") + data.StateCode + kBlank + data.Zip;
    return lines;
}

QString Report_Base_Name(const Session& session) {
    if (session.ProjectFileName.isEmpty()) return kNoName;
    // A name that came from Windows may still use backslashes.
    QString path = session.ProjectFileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

int ReportYearlyHours(const Session& session, int k) {
    const SystemAnalysis* s = session.Project.IsValidSystem(k) ? session.Project.System(k) : nullptr;
    if (!s) return 0;
    if (s->HoursMode() != 0) return s->HoursPerYear();
    return Energy::ScheduledYearlyHours(s->HoursPerDay(), s->DaysPerWeek(), s->WeeksPerYear());
}

QString NamedTexts::Value(const QString& name) const {
    const auto it = texts_.find(name.toLower());
    return it == texts_.end() ? QString() : it->second;
}

ReportSource::ReportSource(Session& session, const ReportOptions& options, const QDate& date)
    : session_(session), options_(options), date_(date) {
    session.BuildSystemDisplayOrder();
    order_ = session.SystemDisplayOrder;
    records_.resize(order_.size());
    for (int k : order_) ApplyProjectUtilityValues(session, k);
}

ReportSource::~ReportSource() = default;

int ReportSource::SystemOfRecord(int record) const {
    return record >= 0 && record < RecordCount() ? order_[size_t(record)] : 0;
}

const ReportRecord& ReportSource::Load_Report_System(int record) {
    static const ReportRecord kEmpty;
    if (record < 0 || record >= RecordCount()) return kEmpty;
    std::unique_ptr<ReportRecord>& slot = records_[size_t(record)];
    if (!slot) {
        slot = std::make_unique<ReportRecord>();
        Fill(record, *slot);
    }
    return *slot;
}

void ReportSource::Fill(int record, ReportRecord& out) {
    const int k = SystemOfRecord(record);
    out.System = k;
    out.Calculated = Fill_System_Results(session_, k, out.Results);
    if (!out.Calculated) {
        // Never another system's figures: a system that cannot be calculated reads "N/A".
        Reset_Results(out.Results);
        out.Results.Texts[QStringLiteral("SystemIdLabel")] = SystemDisplayName(session_, k);
        out.Results.Texts[QStringLiteral("SystemType")] = GetSystemType(session_, k);
        out.Results.Texts[QStringLiteral("FlowType")] = GetSystemFlowControl(session_, k);
    }
    if (session_.Project.IsValidSystem(k)) {
        out.Charts = Load_System_Charts(session_, k);
        // As the form's charts stand: the axis maximum and value marks chosen under them.
        ApplyChartChoices(out.Charts, session_.ChartOptions);
        // Only graphs 1..6 are printed per system.
        out.Charts.ProjectPayback = {};
        out.Charts.OverviewDuty = {};
        RecordWriter(session_, k, out).Write();
    }
}

const ChartData& ReportSource::ProjectPayback() {
    if (!projectPayback_) {
        if (RecordCount() > 0) Load_Report_System(0); // the project totals as the first record leaves them
        projectPayback_ = ProjectPaybackChart(session_, session_.ProjectData.ProjectName);
        ApplyChartChoices(*projectPayback_, kProjectPaybackGraph, session_.ChartOptions);
    }
    return *projectPayback_;
}

ReportPicture ReportSource::Picture(const QString& name) const {
    ReportPicture picture;
    const QString key = name.toLower();
    if (key == QLatin1String("company_logo_field")) {
        const QString file = session_.Settings.LogoFileName;
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            picture.Source = ReportPicture::Kind::File;
            picture.FileName = file;
        }
    } else if (key == QLatin1String("summary_page_total_payback_chart")) {
        picture.Source = ReportPicture::Kind::SystemGraph;
        picture.Graph = 1;
    } else if (key == QLatin1String("fpvsummary_paybackperyear")) {
        picture.Source = ReportPicture::Kind::ProjectPayback;
    } else if (key.startsWith(QLatin1String("energy_picture"))) {
        bool ok = false;
        const int slot = key.mid(14).toInt(&ok);
        const std::vector<int> graphs = options_.ChosenGraphs();
        if (ok && slot >= 1 && slot <= int(graphs.size())) {
            picture.Source = ReportPicture::Kind::SystemGraph;
            picture.Graph = graphs[size_t(slot - 1)];
        }
    }
    return picture;
}

bool ReportSource::ObjectVisible(const QString& name) const {
    const QString key = name.toLower();
    if (key == QLatin1String("utility_label_main")) return session_.SystemCount() == 1;
    if (key == QLatin1String("shape2") || key == QLatin1String("to_field"))
        return session_.Settings.ReportCustomerBlock;
    return true;
}

QString ReportSource::DateText() const {
    return QLocale().toString(date_, QLocale::ShortFormat);
}
