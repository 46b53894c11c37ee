#include "Commands.h"

#include "DetailedJson.h"
#include "DutyCycleCommand.h"
#include "JsonWriter.h"
#include "LifeCycleJson.h"
#include "UpdateCheckCommand.h"
#include "files/ProjectFileOpen.h"
#include "report/ReportContent.h"
#include "report/ReportExport.h"
#include "report/ReportOptions.h"
#include "results/ResultsWorkbook.h"
#include "results/SystemTexts.h"

#include "engine/EnergyModel.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "Usage:\n"
    "  vantoro-cli check FILE [--settings PATH]\n"
    "      Reads FILE as the desktop Open command does; prints nothing and exits 0 when\n"
    "      it opens, else prints the reason to stderr and exits 1.\n"
    "  vantoro-cli results FILE --json [--settings PATH]\n"
    "      Opens FILE and prints every input and result of its systems and the project\n"
    "      totals as one JSON document, with the life-cycle figures and the values used.\n"
    "  vantoro-cli results FILE --labels [--settings PATH]\n"
    "      Prints the results page's labels of every system, in the systems tree's order,\n"
    "      and the project's labels, as one JSON document (label name -> text as shown).\n"
    "  vantoro-cli results FILE --xlsx OUT [--settings PATH]\n"
    "      Writes the results as an Excel workbook to OUT: a sheet of systems (every input\n"
    "      and result), one of duty points and one of the project totals with the five-year\n"
    "      cash flow, and one of the life-cycle economics; numbers as numbers, units in the\n"
    "      headers. An existing file is replaced.\n"
    "      The file written goes to stdout.\n"
    "  vantoro-cli results FILE --csv [--settings PATH]\n"
    "      Prints the systems sheet as CSV (RFC 4180: CR LF line ends, '.' as decimal mark\n"
    "      whatever the locale, numbers to full precision).\n"
    "  vantoro-cli report FILE --out PATH [--format pdf|rtf|html|gif|bmp|jpg|tif]\n"
    "              [--summary | --full [--no-system-data] [--no-charts] [--graphs 1,2,...]]\n"
    "      Writes the energy savings report of FILE to PATH (default: PDF, the full report\n"
    "      with every section and graph). --summary: the project summary page only;\n"
    "      --no-system-data / --no-charts leave out the system data or the chart pages;\n"
    "      --graphs chooses the graphs 1 Payback, 2 Duty Cycle, 3 Power Required, 4 Annual\n"
    "      Energy Usage, 5 CO2 Emissions, 6 Annual Energy Savings. GIF, BMP and JPEG write\n"
    "      one picture per page (PATH_1.gif, PATH_2.gif, ... when there are several; from\n"
    "      ten pages on padded to the width of the page count: PATH_01.gif), TIFF one\n"
    "      multi-page file. An existing file is replaced. The files written go to stdout;\n"
    "      on a terminal, stderr shows the pages done and the time left.\n"
    "  --detailed (results, report)\n"
    "      Adds the detailed estimate (static head, minimum speed, motor and drive at part\n"
    "      load) beside the standard one, whatever the settings say.\n"
    "  vantoro-cli update-check [--settings PATH] [--timeout SECONDS]\n"
    "      Asks the update server (settings group UPDATE) through the configured proxy; prints\n"
    "      \"update available VERSION\" or \"no update\" and exits 0, else prints the reason to\n"
    "      stderr and exits 1. --timeout is the longest wait for the answer (default 60).\n"
    "  vantoro-cli duty-cycle LOG --time COLUMN --value COLUMN --kind flow|speed|value\n"
    "              [--full VALUE] [--points 100,90,...] [--off VALUE] [--gap SECONDS]\n"
    "              [--time-format auto|ymd|dmy|mdy|serial|unix|PATTERN] [--json]\n"
    "      Counts a trend log (CSV, TSV or semicolon text, or an Excel workbook) into the\n"
    "      time shares of ten flow points (the standard 100 ... 10 % unless --points gives\n"
    "      others) and prints them with what was read. See README.\n"
    "\n"
    "  --settings PATH  read the settings from the INI file PATH (a missing file gives the\n"
    "                   factory settings) instead of the user's own; neither is ever written.\n";

void PrintLine(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

struct Options {
    QString command;
    QString file;
    QString settingsPath;
    bool hasSettings = false;
    bool json = false;
    bool labels = false;
    bool csv = false;
    QString xlsx; // results --xlsx OUT
    bool help = false;
    // report
    QString out;
    ExportFormat format = ExportFormat::Pdf;
    bool summary = false;
    bool full = false;
    bool noSystemData = false;
    bool noCharts = false;
    std::vector<int> graphs; // empty: all six
    bool detailed = false;   // results, report: the detailed estimate whatever the settings say
};

bool ParseFormat(const QString& text, ExportFormat& format) {
    for (int item = 0; item < kExportFormats; ++item) {
        const ExportFormat f = ExportFormat(item);
        if (text.compare(ExportFormatExtension(f), Qt::CaseInsensitive) == 0) {
            format = f;
            return true;
        }
    }
    return false;
}

// "1,3,5": each a graph number 1..6, each once.
bool ParseGraphs(const QString& text, std::vector<int>& graphs) {
    std::set<int> seen;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int graph = part.trimmed().toInt(&ok);
        if (!ok || graph < 1 || graph > kReportGraphs || !seen.insert(graph).second) return false;
        graphs.push_back(graph);
    }
    return !graphs.empty();
}

// The value of an option that takes one.
bool TakeValue(const QStringList& args, int& i, QString& value, QString& error) {
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(args[i]);
        return false;
    }
    value = args[++i];
    return true;
}

// The report options of the command line, checked against each other.
bool CheckReportOptions(const Options& o, QString& error) {
    if (o.out.isEmpty()) {
        error = QStringLiteral("report needs --out PATH");
        return false;
    }
    if (o.summary && o.full) {
        error = QStringLiteral("--summary and --full exclude each other");
        return false;
    }
    if (o.summary && (o.noSystemData || o.noCharts || !o.graphs.empty())) {
        error = QStringLiteral("--no-system-data, --no-charts and --graphs belong to --full");
        return false;
    }
    if (o.noSystemData && o.noCharts) {
        error = kReportSectionMessage;
        return false;
    }
    return true;
}

// False with an error text for arguments that do not form a command.
bool ParseArgs(const QStringList& args, Options& o, QString& error) {
    if (args.isEmpty()) {
        error = QStringLiteral("no command given");
        return false;
    }
    o.command = args.first();
    if (o.command == QLatin1String("--help") || o.command == QLatin1String("-h") ||
        o.command == QLatin1String("help")) {
        o.help = true;
        return true;
    }
    if (o.command != QLatin1String("check") && o.command != QLatin1String("results") &&
        o.command != QLatin1String("report")) {
        error = QStringLiteral("unknown command \"%1\"").arg(o.command);
        return false;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--settings")) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("--settings needs a path");
                return false;
            }
            o.settingsPath = args[++i];
            o.hasSettings = true;
        } else if (a == QLatin1String("--json") && o.command == QLatin1String("results")) {
            o.json = true;
        } else if (a == QLatin1String("--labels") && o.command == QLatin1String("results")) {
            o.labels = true;
        } else if (a == QLatin1String("--csv") && o.command == QLatin1String("results")) {
            o.csv = true;
        } else if (a == QLatin1String("--xlsx") && o.command == QLatin1String("results")) {
            if (!TakeValue(args, i, o.xlsx, error)) return false;
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--out")) {
            if (!TakeValue(args, i, o.out, error)) return false;
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--format")) {
            QString value;
            if (!TakeValue(args, i, value, error)) return false;
            if (!ParseFormat(value, o.format)) {
                error = QStringLiteral("unknown format \"%1\"").arg(value);
                return false;
            }
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--graphs")) {
            QString value;
            if (!TakeValue(args, i, value, error)) return false;
            if (!ParseGraphs(value, o.graphs)) {
                error = QStringLiteral("--graphs takes graph numbers 1 to 6, each once, such as 1,3,5");
                return false;
            }
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--summary")) {
            o.summary = true;
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--full")) {
            o.full = true;
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--no-system-data")) {
            o.noSystemData = true;
        } else if (o.command == QLatin1String("report") && a == QLatin1String("--no-charts")) {
            o.noCharts = true;
        } else if (a == QLatin1String("--detailed") &&
                   (o.command == QLatin1String("results") || o.command == QLatin1String("report"))) {
            o.detailed = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option \"%1\"").arg(a);
            return false;
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            error = QStringLiteral("more than one file given");
            return false;
        }
    }
    if (o.help) return true;
    if (o.file.isEmpty()) {
        error = QStringLiteral("no project file given");
        return false;
    }
    if (o.command == QLatin1String("results") &&
        int(o.json) + int(o.labels) + int(o.csv) + int(!o.xlsx.isEmpty()) != 1) {
        error = QStringLiteral("results needs one of --json, --labels, --csv or --xlsx OUT");
        return false;
    }
    if (o.command == QLatin1String("report")) return CheckReportOptions(o, error);
    return true;
}

// A session on the chosen settings that never writes them: what it would store stays in memory.
std::unique_ptr<Session> MakeSession(const Options& o, MessageService* messages) {
    auto base = o.hasSettings ? std::make_unique<QtSettingsStore>(o.settingsPath)
                              : std::make_unique<QtSettingsStore>();
    // Said, and the run goes on with the defaults.
    if (!base->Problem().isEmpty()) PrintLine(stderr, QStringLiteral("vantoro-cli: ") + base->Problem());
    auto session =
        std::make_unique<Session>(std::make_unique<OverlaySettingsStore>(std::move(base)), messages);
    Load_OPT2(*session);
    return session;
}

// Opens the file; on failure prints the box text (or the reason) and gives false.
bool Open(Session& session, ScriptedMessageService& messages, const QString& file) {
    const OpenResult r = OpenProject(session, file);
    if (r.ok) return true;
    // One line on stderr: a box's second line (the reason) follows the first.
    QString text = messages.Messages().empty() ? r.message : messages.LastText();
    PrintLine(stderr, text.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return false;
}

std::vector<double> Row(int count, const std::function<double(int)>& value) {
    std::vector<double> v;
    v.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) v.push_back(value(i));
    return v;
}

void WriteInputs(JsonWriter& w, const EnergySystem& s) {
    using namespace Energy;
    auto text = [](const std::string& t) { return QString::fromStdString(t); };
    w.BeginObject("inputs");
    w.Bool("AcrossTheLine", s.AcrossTheLine());
    w.BeginArray("UseAltRate");
    for (int j = 1; j <= kPoints; ++j) w.Bool(nullptr, s.UseAltRate(j));
    w.EndArray();
    w.Bool("CatalogOverride", s.CatalogOverride());
    w.Bool("AutoCatalog", s.AutoCatalog());
    w.Int("AppType", s.AppType());
    w.Int("FlowControl", s.FlowControl());
    w.Int("DemandUnit", s.DemandUnit());
    w.Int("VoltageClass", s.VoltageClass());
    w.Int("IncentiveUnit", s.IncentiveUnit());
    w.Number("InstallCost", s.InstallCost());
    w.Number("DriveMotorEfficiency", s.DriveMotorEfficiency());
    w.Number("DriveCost", s.DriveCost());
    w.Number("MinHead", s.MinHead());
    w.Number("MotorEfficiency", s.MotorEfficiency());
    w.Number("MotorFla", s.MotorFla());
    w.Number("MotorHp", s.MotorHp());
    w.Number("MotorKw", s.MotorKw());
    w.Number("AltRate", s.AltRate());
    w.Number("DemandCharge", s.DemandCharge());
    w.Number("DemandRebate", s.DemandRebate());
    w.Number("Incentive", s.Incentive());
    w.Number("UtilityRate", s.UtilityRate());
    w.String("SystemName", text(s.SystemName()));
    w.String("CatalogNumber", text(s.CatalogNumber()));
    w.BeginArray("PointLabel");
    for (int j = 1; j <= kPoints; ++j) w.String(nullptr, text(s.PointLabel(j)));
    w.EndArray();
    w.String("UtilityName", text(s.UtilityName()));
    w.Int("BypassRequired", s.BypassRequired());
    w.Numbers("FlowPercent", Row(kPoints, [&](int j) { return s.FlowPercent(j); }));
    w.Numbers("TimePercent", Row(kPoints, [&](int j) { return s.TimePercent(j); }));
    w.Int("Quantity", s.Quantity());
    w.Int("IncentiveOneTime", s.IncentiveOneTime());
    w.Int("DaysPerWeek", s.DaysPerWeek());
    w.Int("HoursPerDay", s.HoursPerDay());
    w.Int("HoursPerYear", s.HoursPerYear());
    w.Int("HoursMode", s.HoursMode());
    w.Int("WeeksPerYear", s.WeeksPerYear());
    w.EndObject();
}

// Figures of column c, one key each, in the order given.
template <typename Analysis>
void WriteColumnFigures(JsonWriter& w, Analysis& a, int c,
                        std::initializer_list<std::pair<const char*, double (Analysis::*)(int)>> figures) {
    for (const auto& [key, figure] : figures) w.Number(key, (a.*figure)(c));
}

// The object "byYear" of column c: each row over the year indexes 1..7.
template <typename Analysis>
void WriteYearRows(JsonWriter& w, Analysis& a, int c,
                   std::initializer_list<std::pair<const char*, double (Analysis::*)(int, int)>> rows) {
    w.BeginObject("byYear");
    for (const auto& [key, row] : rows)
        w.Numbers(key, Row(Energy::kYears, [&a, row = row, c](int y) { return (a.*row)(c, y); }));
    w.EndObject();
}

void WriteSystemColumn(JsonWriter& w, SystemAnalysis& s, int c) {
    using namespace Energy;
    using S = SystemAnalysis;
    w.BeginObject();
    w.Int("column", c);
    w.BeginArray("points");
    for (int j = 1; j <= kPoints; ++j) {
        w.BeginObject();
        w.Number("flow", s.FlowAt(c, j));
        w.Number("time", s.TimeAt(c, j));
        w.Number("hours", s.HoursAt(c, j));
        w.Number("shaftHp", s.ShaftHp(c, j));
        w.Number("inputKw", s.InputKw(c, j));
        w.Number("costPerHour", s.CostPerHour(c, j));
        w.Number("energy", s.EnergyAt(c, j));
        w.Number("cost", s.CostAt(c, j));
        w.Number("co2", s.Co2At(c, j));
        w.Number("energySaving", s.EnergySavingAt(c, j));
        w.EndObject();
    }
    w.EndArray();
    WriteColumnFigures(w, s, c,
                       {{"annualEnergy", &S::AnnualEnergy},
                        {"annualCost", &S::AnnualCost},
                        {"co2", &S::Co2},
                        {"energySavings", &S::EnergySavings},
                        {"costSavings", &S::CostSavings},
                        {"co2Savings", &S::Co2Savings},
                        {"demandKwReduction", &S::DemandKwReduction},
                        {"demandSavings", &S::DemandSavings},
                        {"demandRebateAmount", &S::DemandRebateAmount},
                        {"totalSavings", &S::TotalSavings},
                        {"payback", &S::Payback}});
    WriteYearRows(w, s, c,
                  {{"driveCost", &S::DriveCostByYear},
                   {"installCost", &S::InstallCostByYear},
                   {"investment", &S::InvestmentByYear},
                   {"energySavings", &S::EnergySavingsByYear},
                   {"demandSavings", &S::DemandSavingsByYear},
                   {"rebates", &S::RebatesByYear},
                   {"totalSavings", &S::TotalSavingsByYear},
                   {"net", &S::NetByYear}});
    w.EndObject();
}

void WriteProjectColumn(JsonWriter& w, ProjectAnalysis& p, int c) {
    using P = ProjectAnalysis;
    w.BeginObject();
    w.Int("column", c);
    WriteColumnFigures(w, p, c,
                       {{"co2", &P::Co2},
                        {"annualEnergy", &P::AnnualEnergy},
                        {"costSavings", &P::CostSavings},
                        {"energySavings", &P::EnergySavings},
                        {"co2Savings", &P::Co2Savings},
                        {"totalSavings", &P::TotalSavings},
                        {"payback", &P::Payback}});
    WriteYearRows(w, p, c,
                  {{"driveCost", &P::DriveCostByYear},
                   {"installCost", &P::InstallCostByYear},
                   {"investment", &P::InvestmentByYear},
                   {"energySavings", &P::EnergySavingsByYear},
                   {"demandSavings", &P::DemandSavingsByYear},
                   {"rebates", &P::RebatesByYear},
                   {"net", &P::NetByYear}});
    w.EndObject();
}

void WriteCustomer(JsonWriter& w, const ProjectFileInfo& i) {
    w.BeginObject("customer");
    w.String("ProjectName", i.ProjectName);
    w.String("Contact", i.Contact);
    w.String("Company", i.Company);
    w.String("Title", i.Title);
    w.String("Address", i.Address);
    w.String("City", i.City);
    w.String("StateCode", i.StateCode);
    w.String("Zip", i.Zip);
    w.String("Country", i.Country);
    w.String("TelArea", i.TelArea);
    w.String("TelNumber", i.TelNumber);
    w.String("FaxNumber", i.FaxNumber);
    w.String("Email", i.Email);
    w.String("UtilityName", i.UtilityName);
    w.Number("UtilityRate", i.UtilityRate);
    w.Number("AltRate", i.AltRate);
    w.Number("DemandCharge", i.DemandCharge);
    w.Number("DemandRebate", i.DemandRebate);
    w.Number("ProjectRebate", i.ProjectRebate);
    w.Number("Incentive", i.Incentive);
    w.Int("RebateOneTime", i.RebateOneTime);
    w.Int("IncentiveOneTime", i.IncentiveOneTime);
    w.Int("IncentiveUnit", i.IncentiveUnit);
    w.Int("DemandUnit", i.DemandUnit);
    w.Int("ProjectType", i.ProjectType);
    w.EndObject();
}

std::string ResultsJson(Session& session) {
    using namespace Energy;
    ProjectAnalysis& p = session.Project;
    const int count = p.SystemCount();
    // The same calculation as the workbook's, so their figures agree.
    CalculateProjectResults(session);

    JsonWriter w;
    w.BeginObject();
    w.Int("projectType", session.ProjectType);
    w.Int("systemCount", count);
    w.Bool("metricPower", p.MetricPower());
    w.Bool("metricUnits", session.Settings.MetricUnits);
    w.Int("currencyMode", session.Settings.CurrencyMode);
    w.String("currencySymbol", session.Settings.CurrencySymbol);
    w.Int("co2Source", p.Co2Source());
    w.BeginObject("co2Factors");
    w.Number("coal", p.Co2FactorCoal());
    w.Number("gas", p.Co2FactorGas());
    w.Number("oil", p.Co2FactorOil());
    w.Number("user", p.Co2FactorUser());
    w.EndObject();
    w.Bool("cumulativePayback", p.CumulativePayback());
    w.Number("powerFactor", p.PowerFactor());
    w.Number("projectRebate", p.ProjectRebate());
    w.Int("rebateOneTime", p.RebateOneTime());
    WriteCustomer(w, session.LoadedProjectInfo);
    w.BeginArray("systems");
    for (int k = 1; k <= count; ++k) {
        SystemAnalysis& s = *p.System(k);
        w.BeginObject();
        w.Int("index", k);
        w.String("displayName", SystemDisplayName(session, k));
        WriteInputs(w, s);
        w.Int("annualHours", s.AnnualHours());
        w.Number("co2Factor", s.Co2Factor());
        w.Number("incentiveAmount", s.IncentiveAmount());
        w.BeginArray("columns");
        for (int c = 1; c <= kColumns; ++c) WriteSystemColumn(w, s, c);
        w.EndArray();
        if (session.Settings.Detailed.Enabled) WriteDetailedSystem(w, session, s);
        w.EndObject();
    }
    w.EndArray();
    w.BeginObject("project");
    w.BeginArray("columns");
    for (int c = 1; c <= kColumns; ++c) WriteProjectColumn(w, p, c);
    w.EndArray();
    if (session.Settings.Detailed.Enabled) WriteDetailedProject(w, session);
    w.EndObject();
    WriteLifeCycle(w, session);
    w.EndObject();
    return w.Text();
}

// The labels of the project overview: totals of all systems rather than the system shown.
bool IsProjectLabel(const QString& name) {
    static const std::set<QString> project = {
        QStringLiteral("Tot_Present_Kw3"),
        QStringLiteral("Tot_Kw_System3"),
        QStringLiteral("Tot_Kw_Saved3"),
        QStringLiteral("Tot_Present_Co23"),
        QStringLiteral("Tot_Co2_System3"),
        QStringLiteral("Tot_Co2_Saved3"),
        QStringLiteral("PaybackLabel023"),
        QStringLiteral("Tot_Equipment_Cost3"),
        QStringLiteral("Tot_Install_Cost3"),
        QStringLiteral("Tot_Util_Rebate3"),
        QStringLiteral("Tot_Energy_Saved3"),
        QStringLiteral("Tot_Demand_Saved3"),
        QStringLiteral("Tot_Multi3"),
        QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"),
        QStringLiteral("CmLabel")};
    return project.count(name) != 0;
}

void WriteLabels(JsonWriter& w, const char* key, const std::map<QString, QString>& texts, bool project) {
    w.BeginObject(key);
    for (const auto& [name, text] : texts)
        if (IsProjectLabel(name) == project) w.String(name.toUtf8().constData(), text);
    w.EndObject();
}

// The labels as the report reads them: every system calculated in the tree's order.
std::string LabelsJson(Session& session) {
    ReportSource source(session, ReportOptions::Full());
    JsonWriter w;
    w.BeginObject();
    w.Int("systemCount", source.RecordCount());
    w.BeginArray("systems");
    std::map<QString, QString> last;
    for (int record = 0; record < source.RecordCount(); ++record) {
        const ReportRecord& r = source.Load_Report_System(record);
        w.BeginObject();
        w.Int("index", r.System);
        w.Bool("calculated", r.Calculated);
        WriteLabels(w, "labels", r.Results.Texts, false);
        w.EndObject();
        if (r.Calculated) last = r.Results.Texts;
    }
    w.EndArray();
    WriteLabels(w, "project", last, true);
    w.EndObject();
    return w.Text();
}

ReportOptions ReportOptionsOf(const Options& o) {
    if (o.summary) return ReportOptions::SummaryOnly();
    ReportOptions options = ReportOptions::Full();
    ScriptedMessageService quiet; // the two flags are checked before: no box can follow
    if (o.noSystemData) options.SetPage_R2b(false, quiet);
    if (o.noCharts) options.SetPage_R2c(false, quiet);
    if (!o.graphs.empty()) {
        for (int graph = 1; graph <= kReportGraphs; ++graph) options.SetGraph(graph, false);
        for (int graph : o.graphs) options.SetGraph(graph, true);
    }
    return options;
}

// One line on a terminal, rewritten after every page: pages done and the time left, estimated
// from the time the pages so far took. Elsewhere (a pipe, a log file) nothing is printed.
class ProgressLine {
public:
    ProgressLine() : shown_(::isatty(::fileno(stderr)) == 1) { clock_.start(); }
    ~ProgressLine() { End(); }

    void Show(int done, int total) {
        if (!shown_) return;
        QString line = QStringLiteral("page %1 of %2").arg(done).arg(total);
        if (done < total) line += QStringLiteral(", ") + TimeLeft(done, total) + QStringLiteral(" left");
        // Blanks cover what a longer line before left behind.
        std::fprintf(stderr, "\r%s", line.leftJustified(width_).toLocal8Bit().constData());
        std::fflush(stderr);
        width_ = std::max(width_, int(line.size()));
        open_ = true;
    }
    // Ends the line, so that what follows starts on a line of its own.
    void End() {
        if (!open_) return;
        std::fputc('\n', stderr);
        open_ = false;
    }

private:
    QString TimeLeft(int done, int total) const {
        const qint64 seconds = (clock_.elapsed() * (total - done) / std::max(done, 1) + 999) / 1000;
        if (seconds < 60) return QStringLiteral("%1 s").arg(seconds);
        return QStringLiteral("%1:%2 min").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }

    bool shown_;
    bool open_ = false;
    int width_ = 0;
    QElapsedTimer clock_;
};

int WriteReport(Session& session, const Options& o) {
    if (session.SystemCount() == 0) {
        PrintLine(stderr, QStringLiteral("vantoro-cli: Project does not contain any systems."));
        return kExitFailed;
    }
    ReportSource source(session, ReportOptionsOf(o));
    ExportRequest request;
    request.Format = o.format;
    request.Path = QFileInfo(o.out).absoluteFilePath();
    request.AskBeforeOverwrite = false;
    ProgressLine progress;
    request.Progress = [&progress](int done, int total) {
        progress.Show(done, total);
        return true;
    };
    ScriptedMessageService quiet;
    const ExportResult result = ExportReport(source, request, quiet);
    progress.End();
    if (!result.Ok()) {
        PrintLine(stderr,
                  QStringLiteral("vantoro-cli: ") +
                      (result.Error.isEmpty() ? QStringLiteral("the report was not written") : result.Error));
        return kExitFailed;
    }
    for (const QString& file : result.Files) PrintLine(stdout, file);
    return kExitOk;
}

int WriteWorkbook(Session& session, const QString& out) {
    const QString path = QFileInfo(out).absoluteFilePath();
    QString error;
    if (!WriteResultsWorkbook(BuildResultsSheets(session), path, error)) {
        PrintLine(stderr, QStringLiteral("vantoro-cli: ") + error);
        return kExitFailed;
    }
    PrintLine(stdout, path);
    return kExitOk;
}

} // namespace

int RunCli(const QStringList& args) {
    if (!args.isEmpty() && args.first() == QLatin1String("update-check")) return RunUpdateCheck(args.mid(1));
    if (!args.isEmpty() && args.first() == QLatin1String("duty-cycle")) return RunDutyCycle(args.mid(1));
    Options o;
    QString error;
    if (!ParseArgs(args, o, error)) {
        PrintLine(stderr, QStringLiteral("vantoro-cli: ") + error);
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }

    ScriptedMessageService messages;
    std::unique_ptr<Session> session = MakeSession(o, &messages);
    if (!session->StartupError.isEmpty()) {
        PrintLine(stderr, session->StartupError);
        return kExitFailed;
    }
    if (!Open(*session, messages, o.file)) return kExitFailed;
    if (o.detailed) session->Settings.Detailed.Enabled = true;
    if (o.command == QLatin1String("report")) return WriteReport(*session, o);
    if (o.command == QLatin1String("results") && !o.xlsx.isEmpty()) return WriteWorkbook(*session, o.xlsx);
    if (o.command == QLatin1String("results") && o.csv) {
        const QByteArray csv = SheetCsv(BuildResultsSheets(*session).Systems);
        std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
        return kExitOk;
    }
    if (o.command == QLatin1String("results")) {
        const std::string json = o.labels ? LabelsJson(*session) : ResultsJson(*session);
        std::fwrite(json.data(), 1, json.size(), stdout);
    }
    return kExitOk;
}
