// What the three results sheets hold, read from the engine after the project was calculated.
#include "results/ResultsWorkbook.h"

#include "results/LifeCycleResults.h"
#include "results/DetailedResults.h"
#include "results/SystemTexts.h"

#include "files/ProjectFileOpen.h"
#include "settings/Session.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace {

// Calculation columns and year indexes of the engine: the results compare the present method with
// the drive; years 1..5 and their total.
constexpr int kDrive = 1;
constexpr int kPresent = 3;
constexpr int kFirstYear = 2;
constexpr int kFiveYears = 7;

using F = CellFormat;

SheetCell Number(double value, CellFormat format) {
    return SheetCell::Value(value, format);
}

// An input is single precision: written as the shortest decimal that reads back as the same
// float, so 0.1 stays 0.1 rather than 0.100000001490116.
SheetCell Input(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double typed = value;
    std::from_chars(text, end, typed); // never the C library's strtod, which follows the locale
    return Number(typed, F::General);
}

SheetCell Text(const QString& text) {
    return SheetCell::Label(text);
}

SheetCell Payback(double years) {
    // The window's word for a system that never pays back; a spreadsheet has no infinity.
    if (std::isinf(years) && years > 0) return Text(QStringLiteral("Never"));
    return Number(years, F::Years);
}

// "Drive cost ($)": the unit in the header, never in the cell.
QString With(const QString& caption, const QString& unit) {
    return caption + QStringLiteral(" (") + unit + QLatin1Char(')');
}

SheetCell Header(const QString& text) {
    return SheetCell::Label(text, F::Header);
}

// The units the project shows its figures in.
struct Units {
    QString Power, Pressure, Currency, Weight;
    explicit Units(const Session& s)
        : Power(GetPowerUnits(s)), Pressure(GetPressureUnits(s)), Currency(s.Settings.CurrencySymbol),
          Weight(s.Setup.WeightLabel) {}
};

// One column: its header and its value for system k (and point j on the duty points sheet).
struct Column {
    QString Header;
    std::function<SheetCell(SystemAnalysis& s, int k, int j)> Value;
};

ResultsSheet BuildSheet(const QString& name, int frozenColumns, const std::vector<Column>& columns,
                        Session& session, bool perPoint) {
    ResultsSheet sheet;
    sheet.Name = name;
    sheet.FrozenColumns = frozenColumns;
    std::vector<SheetCell> header;
    for (const Column& c : columns) header.push_back(Header(c.Header));
    sheet.Rows.push_back(std::move(header));
    for (int k : session.SystemDisplayOrder) {
        SystemAnalysis& s = *session.Project.System(k);
        for (int j = 1; j <= (perPoint ? Energy::kPoints : 1); ++j) {
            std::vector<SheetCell> row;
            for (const Column& c : columns) row.push_back(c.Value(s, k, j));
            sheet.Rows.push_back(std::move(row));
        }
    }
    return sheet;
}

// The columns that name the system on both per-system sheets.
std::vector<Column> SystemIdColumns(Session& session) {
    return {
        // The system's place in the tree, as the report and a reopened file number it (k is internal).
        {QStringLiteral("No."),
         [&session](SystemAnalysis&, int k, int) {
             const auto& order = session.SystemDisplayOrder;
             return Number(double(std::find(order.begin(), order.end(), k) - order.begin() + 1), F::Count);
         }},
        {QStringLiteral("System"),
         [&session](SystemAnalysis&, int k, int) { return Text(SystemDisplayName(session, k)); }},
    };
}

ResultsSheet SystemsSheet(Session& session) {
    const Units u(session);
    const ProjectAnalysis& project = session.Project;
    const QString perYear = QStringLiteral("/year");
    const QString money = u.Currency;
    const QString moneyYear = u.Currency + perYear;
    const QString weightYear = u.Weight + perYear;
    const QString kwhYear = QStringLiteral("kWh") + perYear;
    using S = SystemAnalysis;
    // A result of the present method (column 3) or the drive (column 1), one unit or all of them.
    auto figure = [](double (S::*of)(int), int c, F format) {
        return [of, c, format](S& s, int, int) { return Number((s.*of)(c), format); };
    };
    auto yearly = [](double (S::*of)(int, int), int y, F format) {
        return [of, y, format](S& s, int, int) { return Number((s.*of)(kPresent, y), format); };
    };

    std::vector<Column> columns = SystemIdColumns(session);
    const std::vector<Column> rest = {
        // What the system is.
        {QStringLiteral("Application"),
         [&session](S&, int k, int) { return Text(GetSystemType(session, k)); }},
        {QStringLiteral("Present flow control"),
         [&session](S&, int k, int) { return Text(GetSystemFlowControl(session, k)); }},
        {QStringLiteral("Catalog number"),
         [](S& s, int, int) { return Text(QString::fromStdString(s.CatalogNumber())); }},
        {QStringLiteral("Bypass required"),
         [](S& s, int, int) {
             return Text(s.BypassRequired() ? QStringLiteral("Yes") : QStringLiteral("No"));
         }},
        {QStringLiteral("Quantity"), [](S& s, int, int) { return Number(s.Quantity(), F::Count); }},
        {With(QStringLiteral("Motor power"), u.Power),
         [&project](S& s, int, int) { return Input(project.MetricPower() ? s.MotorKw() : s.MotorHp()); }},
        {With(QStringLiteral("Motor efficiency"), QStringLiteral("%")),
         [](S& s, int, int) { return Input(s.MotorEfficiency()); }},
        {With(QStringLiteral("Drive motor efficiency"), QStringLiteral("%")),
         [](S& s, int, int) { return Input(s.DriveMotorEfficiency()); }},
        {With(QStringLiteral("Full-load current"), QStringLiteral("A")),
         [](S& s, int, int) { return Input(s.MotorFla()); }},
        {With(QStringLiteral("Voltage"), QStringLiteral("V")),
         [&session](S&, int k, int) { return Number(GetSystemVoltageValue(session, k), F::General); }},
        {With(QStringLiteral("Minimum head"), u.Pressure), [](S& s, int, int) { return Input(s.MinHead()); }},
        // When it runs: hours per day, days and weeks, or hours per year, as the system counts them.
        {With(QStringLiteral("Hours per day"), QStringLiteral("h")),
         [](S& s, int, int) { return s.HoursMode() == 1 ? SheetCell{} : Number(s.HoursPerDay(), F::Count); }},
        {QStringLiteral("Days per week"),
         [](S& s, int, int) { return s.HoursMode() == 1 ? SheetCell{} : Number(s.DaysPerWeek(), F::Count); }},
        {QStringLiteral("Weeks per year"),
         [](S& s, int, int) {
             return s.HoursMode() == 1 ? SheetCell{} : Number(s.WeeksPerYear(), F::Count);
         }},
        {With(QStringLiteral("Hours per year"), QStringLiteral("h")),
         [](S& s, int, int) {
             return s.HoursMode() == 1 ? Number(s.HoursPerYear(), F::Whole) : SheetCell{};
         }},
        // The utility.
        {QStringLiteral("Utility"),
         [](S& s, int, int) { return Text(QString::fromStdString(s.UtilityName())); }},
        {With(QStringLiteral("Utility rate"), money + QStringLiteral("/kWh")),
         [](S& s, int, int) { return Input(s.UtilityRate()); }},
        {With(QStringLiteral("Alternate rate"), money + QStringLiteral("/kWh")),
         [](S& s, int, int) { return Input(s.AltRate()); }},
        {QStringLiteral("Demand unit"),
         [](S& s, int, int) {
             return Text(s.DemandUnit() == 1 ? QStringLiteral("kVA") : QStringLiteral("kW"));
         }},
        {With(QStringLiteral("Demand charge"), money + QStringLiteral(" per demand unit")),
         [](S& s, int, int) { return Input(s.DemandCharge()); }},
        {With(QStringLiteral("Demand rebate"), money + QStringLiteral(" per demand unit")),
         [](S& s, int, int) { return Input(s.DemandRebate()); }},
        {With(QStringLiteral("Utility incentive"), money),
         [](S& s, int, int) { return Input(s.Incentive()); }},
        {QStringLiteral("Incentive per"),
         [u](S& s, int, int) { return Text(s.IncentiveUnit() == 0 ? u.Power : QStringLiteral("system")); }},
        {QStringLiteral("Incentive paid"),
         [](S& s, int, int) {
             return Text(s.IncentiveOneTime() == 0 ? QStringLiteral("Yearly") : QStringLiteral("One-time"));
         }},
        {With(QStringLiteral("Incentive amount"), money),
         [](S& s, int, int) { return Number(s.IncentiveAmount(), F::TwoDecimals); }},
        {With(QStringLiteral("CO2 factor"), u.Weight + QStringLiteral("/kWh")),
         [](S& s, int, int) { return Number(s.Co2Factor(), F::General); }},
        // Costs.
        {With(QStringLiteral("Drive cost"), money), [](S& s, int, int) { return Input(s.DriveCost()); }},
        {With(QStringLiteral("Installation cost"), money),
         [](S& s, int, int) { return Input(s.InstallCost()); }},
        // Results of one unit.
        {With(QStringLiteral("Operating hours"), QStringLiteral("h") + perYear),
         [](S& s, int, int) { return Number(double(s.AnnualHours()), F::Whole); }},
        {With(QStringLiteral("Present energy"), kwhYear), figure(&S::AnnualEnergy, kPresent, F::Whole)},
        {With(QStringLiteral("Drive energy"), kwhYear), figure(&S::AnnualEnergy, kDrive, F::Whole)},
        {With(QStringLiteral("Energy saved"), kwhYear), figure(&S::EnergySavings, kPresent, F::Whole)},
        {With(QStringLiteral("Present energy cost"), moneyYear),
         figure(&S::AnnualCost, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Drive energy cost"), moneyYear),
         figure(&S::AnnualCost, kDrive, F::TwoDecimals)},
        {With(QStringLiteral("Energy cost saved"), moneyYear),
         figure(&S::CostSavings, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Demand reduction"), QStringLiteral("kW")),
         figure(&S::DemandKwReduction, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Demand saved"), moneyYear),
         figure(&S::DemandSavings, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Demand rebate amount"), money),
         figure(&S::DemandRebateAmount, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Total saved"), moneyYear), figure(&S::TotalSavings, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Present CO2"), weightYear), figure(&S::Co2, kPresent, F::Whole)},
        {With(QStringLiteral("Drive CO2"), weightYear), figure(&S::Co2, kDrive, F::Whole)},
        {With(QStringLiteral("CO2 saved"), weightYear), figure(&S::Co2Savings, kPresent, F::Whole)},
        {With(QStringLiteral("Investment"), money), yearly(&S::InvestmentByYear, kFirstYear, F::TwoDecimals)},
        {With(QStringLiteral("Payback"), QStringLiteral("years")),
         [](S& s, int, int) { return Payback(s.Payback(kPresent)); }},
        // All units of the system together.
        {With(QStringLiteral("Operating hours, all units"), QStringLiteral("h") + perYear),
         [](S& s, int, int) { return Number(s.AnnualHoursQty(), F::Whole); }},
        {With(QStringLiteral("Present energy, all units"), kwhYear),
         figure(&S::AnnualEnergyQty, kPresent, F::Whole)},
        {With(QStringLiteral("Drive energy, all units"), kwhYear),
         figure(&S::AnnualEnergyQty, kDrive, F::Whole)},
        {With(QStringLiteral("Energy saved, all units"), kwhYear),
         figure(&S::EnergySavingsQty, kPresent, F::Whole)},
        {With(QStringLiteral("Energy cost saved, all units"), moneyYear),
         figure(&S::CostSavingsQty, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Demand saved, all units"), moneyYear),
         figure(&S::DemandSavingsQty, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Total saved, all units"), moneyYear),
         figure(&S::TotalSavingsQty, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Present CO2, all units"), weightYear), figure(&S::Co2Qty, kPresent, F::Whole)},
        {With(QStringLiteral("Drive CO2, all units"), weightYear), figure(&S::Co2Qty, kDrive, F::Whole)},
        {With(QStringLiteral("CO2 saved, all units"), weightYear),
         figure(&S::Co2SavingsQty, kPresent, F::Whole)},
        {With(QStringLiteral("Investment, all units"), money),
         yearly(&S::InvestmentByYearQty, kFirstYear, F::TwoDecimals)},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    for (int year = 1; year <= 5; ++year)
        columns.push_back({With(QStringLiteral("Net cash flow year %1, all units").arg(year), money),
                           yearly(&S::NetByYearQty, kFirstYear + year - 1, F::TwoDecimals)});
    columns.push_back({With(QStringLiteral("Net cash flow 5 years, all units"), money),
                       yearly(&S::NetByYearQty, kFiveYears, F::TwoDecimals)});
    return BuildSheet(QStringLiteral("Systems"), 2, columns, session, false);
}

ResultsSheet DutyPointsSheet(Session& session) {
    const Units u(session);
    using S = SystemAnalysis;
    auto point = [](double (S::*of)(int, int), int c, F format) {
        return [of, c, format](S& s, int, int j) { return Number((s.*of)(c, j), format); };
    };
    const QString kwhYear = QStringLiteral("kWh/year");
    const QString moneyYear = u.Currency + QStringLiteral("/year");
    const QString weightYear = u.Weight + QStringLiteral("/year");
    std::vector<Column> columns = SystemIdColumns(session);
    const std::vector<Column> rest = {
        {QStringLiteral("Point"), [](S&, int, int j) { return Number(j, F::Count); }},
        {QStringLiteral("Point label"),
         [](S& s, int, int j) { return Text(QString::fromStdString(s.PointLabel(j))); }},
        {QStringLiteral("Rate"),
         [](S& s, int, int j) {
             return Text(s.UseAltRate(j) ? QStringLiteral("Off-Peak/Alternate") : QStringLiteral("Normal"));
         }},
        {With(QStringLiteral("Flow"), QStringLiteral("%")),
         [](S& s, int, int j) { return Number(s.FlowPercent(j), F::Count); }},
        {With(QStringLiteral("Time"), QStringLiteral("%")),
         [](S& s, int, int j) { return Number(s.TimePercent(j), F::Count); }},
        {With(QStringLiteral("Hours"), QStringLiteral("h/year")), point(&S::HoursAt, kPresent, F::Whole)},
        {With(QStringLiteral("Present shaft power"), QStringLiteral("HP")),
         point(&S::ShaftHp, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Drive shaft power"), QStringLiteral("HP")),
         point(&S::ShaftHp, kDrive, F::TwoDecimals)},
        {With(QStringLiteral("Present input power"), QStringLiteral("kW")),
         point(&S::InputKw, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Drive input power"), QStringLiteral("kW")),
         point(&S::InputKw, kDrive, F::TwoDecimals)},
        {With(QStringLiteral("Present cost per hour"), u.Currency + QStringLiteral("/h")),
         point(&S::CostPerHour, kPresent, F::Rate)},
        {With(QStringLiteral("Drive cost per hour"), u.Currency + QStringLiteral("/h")),
         point(&S::CostPerHour, kDrive, F::Rate)},
        {With(QStringLiteral("Present energy"), kwhYear), point(&S::EnergyAt, kPresent, F::Whole)},
        {With(QStringLiteral("Drive energy"), kwhYear), point(&S::EnergyAt, kDrive, F::Whole)},
        {With(QStringLiteral("Energy saved"), kwhYear), point(&S::EnergySavingAt, kPresent, F::Whole)},
        {With(QStringLiteral("Present energy cost"), moneyYear), point(&S::CostAt, kPresent, F::TwoDecimals)},
        {With(QStringLiteral("Drive energy cost"), moneyYear), point(&S::CostAt, kDrive, F::TwoDecimals)},
        {With(QStringLiteral("Present CO2"), weightYear), point(&S::Co2At, kPresent, F::Whole)},
        {With(QStringLiteral("Drive CO2"), weightYear), point(&S::Co2At, kDrive, F::Whole)},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return BuildSheet(QStringLiteral("Duty Points"), 3, columns, session, true);
}

ResultsSheet ProjectSheet(Session& session) {
    const Units u(session);
    ProjectAnalysis& p = session.Project;
    const ProjectDataModel& d = session.ProjectData;
    ResultsSheet sheet;
    sheet.Name = QStringLiteral("Project");
    sheet.FrozenColumns = 1;
    auto row = [&sheet](const QString& caption, const SheetCell& value) {
        sheet.Rows.push_back({Text(caption), value});
    };
    const QString kwhYear = QStringLiteral("kWh/year");
    const QString moneyYear = u.Currency + QStringLiteral("/year");
    const QString weightYear = u.Weight + QStringLiteral("/year");

    sheet.Rows.push_back({Header(QStringLiteral("Project")), Header(QStringLiteral("Value"))});
    row(QStringLiteral("Project name"), Text(d.ProjectName));
    row(QStringLiteral("Company"), Text(d.Company));
    row(QStringLiteral("Project file"),
        Text(session.ProjectFileName.isEmpty() ? QString() : QFileInfo(session.ProjectFileName).fileName()));
    row(QStringLiteral("Project type"),
        Text(session.ProjectType == 1 ? QStringLiteral("Multi System Project")
                                      : QStringLiteral("Single System Project")));
    row(QStringLiteral("Systems"), Number(p.SystemCount(), F::Count));
    row(QStringLiteral("Power units"), Text(u.Power));
    row(QStringLiteral("Weight units"), Text(u.Weight));
    row(QStringLiteral("Currency"), Text(u.Currency));
    row(With(QStringLiteral("CO2 factor"), u.Weight + QStringLiteral("/kWh")),
        Number(p.Co2Factor(p.Co2Source()), F::General));
    row(QStringLiteral("Power factor"), Number(p.PowerFactor(), F::General));
    row(With(QStringLiteral("Utility rebate"), u.Currency), Input(p.ProjectRebate()));
    row(QStringLiteral("Utility rebate paid"),
        Text(p.RebateOneTime() == 0 ? QStringLiteral("Yearly") : QStringLiteral("One-time")));
    row(With(QStringLiteral("Present energy"), kwhYear), Number(p.AnnualEnergy(kPresent), F::Whole));
    row(With(QStringLiteral("Drive energy"), kwhYear), Number(p.AnnualEnergy(kDrive), F::Whole));
    row(With(QStringLiteral("Energy saved"), kwhYear), Number(p.EnergySavings(kPresent), F::Whole));
    row(With(QStringLiteral("Energy cost saved"), moneyYear),
        Number(p.CostSavings(kPresent), F::TwoDecimals));
    row(With(QStringLiteral("Total saved"), moneyYear), Number(p.TotalSavings(kPresent), F::TwoDecimals));
    row(With(QStringLiteral("Present CO2"), weightYear), Number(p.Co2(kPresent), F::Whole));
    row(With(QStringLiteral("Drive CO2"), weightYear), Number(p.Co2(kDrive), F::Whole));
    row(With(QStringLiteral("CO2 saved"), weightYear), Number(p.Co2Savings(kPresent), F::Whole));
    row(With(QStringLiteral("Payback"), QStringLiteral("years")), Payback(p.Payback(kPresent)));

    // The five-year cash flow: one row per item, the years across.
    sheet.Rows.push_back({});
    std::vector<SheetCell> years{Header(With(QStringLiteral("Five-year cash flow"), u.Currency))};
    for (int year = 1; year <= 5; ++year) years.push_back(Header(QStringLiteral("Year %1").arg(year)));
    years.push_back(Header(QStringLiteral("5 years")));
    sheet.Rows.push_back(std::move(years));
    using P = ProjectAnalysis;
    const std::vector<std::pair<QString, double (P::*)(int, int)>> flows = {
        {QStringLiteral("Drive cost"), &P::DriveCostByYear},
        {QStringLiteral("Installation cost"), &P::InstallCostByYear},
        {QStringLiteral("Investment"), &P::InvestmentByYear},
        {QStringLiteral("Energy saved"), &P::EnergySavingsByYear},
        {QStringLiteral("Demand saved"), &P::DemandSavingsByYear},
        {QStringLiteral("Rebates"), &P::RebatesByYear},
        {p.CumulativePayback() ? QStringLiteral("Net cash flow (cumulative)")
                               : QStringLiteral("Net cash flow"),
         &P::NetByYear},
    };
    for (const auto& [caption, of] : flows) {
        std::vector<SheetCell> cells{Text(caption)};
        for (int y = kFirstYear; y <= kFiveYears; ++y)
            cells.push_back(Number((p.*of)(kPresent, y), F::TwoDecimals));
        sheet.Rows.push_back(std::move(cells));
    }
    return sheet;
}

} // namespace

SheetCell SheetCell::Value(double number, CellFormat format) {
    SheetCell cell;
    // A spreadsheet cell holds no NaN or infinity: such a figure stays empty rather than wrong.
    if (!std::isfinite(number)) return cell;
    cell.IsNumber = true;
    cell.Number = number == 0 ? 0.0 : number; // no "-0"
    cell.Format = format;
    return cell;
}

SheetCell SheetCell::Label(const QString& text, CellFormat format) {
    SheetCell cell;
    cell.Text = text;
    cell.Format = format;
    return cell;
}

void CalculateProjectResults(Session& session) {
    ProjectAnalysis& p = session.Project;
    for (int k = 1; k <= p.SystemCount(); ++k) {
        ApplyProjectUtilityValues(session, k);
        p.ReloadSystem(k);
    }
}

ResultsSheets BuildResultsSheets(Session& session) {
    CalculateProjectResults(session);
    session.BuildSystemDisplayOrder();
    ResultsSheets sheets;
    sheets.Systems = SystemsSheet(session);
    sheets.DutyPoints = DutyPointsSheet(session);
    sheets.Project = ProjectSheet(session);
    AppendLifeCycleColumns(sheets.Systems, session);
    sheets.Economics = LifeCycleSheet(session);
    if (session.Settings.Detailed.Enabled) AddDetailedSheetParts(sheets, session);
    return sheets;
}

QString ResultsWorkbookName(const Session& session) {
    const QString base = session.ProjectFileName.isEmpty()
                             ? QStringLiteral("Korvale Energy Project")
                             : QFileInfo(session.ProjectFileName).completeBaseName();
    return base + QStringLiteral(".xlsx");
}
