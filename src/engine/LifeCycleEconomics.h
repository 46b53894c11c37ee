#pragma once

// Life-cycle economics of a drive's cash flow over an analysis period: present values with
// escalating energy prices, net present value, internal rate of return, discounted payback and the
// savings-to-investment ratio (docs/ECONOMICS.md gives the method and a worked example).

#include <optional>
#include <vector>

class ProjectAnalysis;
class SystemAnalysis;

namespace Economics {

inline constexpr int kMinPeriod = 1;
inline constexpr int kMaxPeriod = 30;

// Whether the rates include general inflation. Rates of either kind give the same arithmetic when
// every input is stated in the same kind; the basis is named in every output.
enum class RateBasis { Real = 0, Nominal = 1 };

struct Settings {
    int PeriodYears = 15;         // kMinPeriod..kMaxPeriod
    double DiscountRate = 0.05;   // per year, as a fraction
    double Escalation = 0.02;     // energy price change per year, as a fraction
    double MaintenanceChange = 0; // per drive and year; more than 0: the drive costs more to keep
    RateBasis Basis = RateBasis::Real;

    bool operator==(const Settings&) const = default;
};

// The same settings held to their ranges (a period outside 1..30 is brought into it, a rate of
// -100 % or below cannot discount and becomes the default).
Settings Held(Settings s);

// What a cash flow is made of, at base-date prices. The first five years are the program's own
// five-year cash flow; later years repeat year 2 onwards.
struct CashFlowBasis {
    double Investment = 0;       // drive and installation, at the base date
    double OneTimeRebates = 0;   // at the base date
    double EnergySavings = 0;    // every year, escalated
    double DemandSavings = 0;    // year 1 only, escalated
    double FirstYearRebates = 0; // year 1 only (the demand rebate)
    double YearlyRebates = 0;    // every year (a yearly incentive or project rebate)
    double Maintenance = 0;      // every year, the drive's extra upkeep (less than 0: a saving)

    CashFlowBasis& operator+=(const CashFlowBasis& o);
};

struct YearRow {
    int Year = 0;                // 0 is the base date
    double Savings = 0;          // at base-date prices (year 0: the one-time rebates)
    double EscalatedSavings = 0; // at the year's prices
    double CashFlow = 0;         // escalated savings, less the investment in year 0
    double DiscountFactor = 1;   // 1 / (1 + d)^year
    double Discounted = 0;
    double CumulativeDiscounted = 0;
};

struct Figures {
    Settings Used;
    std::vector<YearRow> Years; // years 0..period
    double PresentSavings = 0;  // present value of years 1..period
    double NetInvestment = 0;   // investment less one-time rebates
    double NetPresentValue = 0;
    std::optional<double> InternalRate;        // none where no rate makes the value 0
    std::optional<double> DiscountedPayback;   // in years; none when beyond the period
    std::optional<double> SavingsToInvestment; // none without a net investment
};

Figures Evaluate(const CashFlowBasis& basis, const Settings& settings);

// The value at the base date of flows[0] (undiscounted), flows[1] at the end of year 1, ...
double PresentValue(const std::vector<double>& flows, double rate);

// The lowest rate above -99 % at which the flows' present value is 0, bracketed on a fixed grid of
// rates and narrowed by bisection, so it always ends. None when the flows never change sign or no
// bracket is found.
std::optional<double> InternalRate(const std::vector<double>& flows);

// A system's cash flow times its quantity, and the project's with the project rebate, in the
// present method's column.
CashFlowBasis SystemBasis(SystemAnalysis& system, double maintenancePerDrive);
CashFlowBasis ProjectBasis(ProjectAnalysis& project, double maintenancePerDrive);

} // namespace Economics
