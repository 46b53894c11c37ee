#include "LifeCycleJson.h"

#include "JsonWriter.h"

#include "results/LifeCycleResults.h"
#include "settings/EconomicsSettings.h"

namespace {

void Maybe(JsonWriter& w, const char* key, const std::optional<double>& value) {
    if (value)
        w.Number(key, *value);
    else
        w.Null(key);
}

void WriteFigures(JsonWriter& w, const Economics::Figures& f) {
    w.Number("netPresentValue", f.NetPresentValue);
    Maybe(w, "internalRate", f.InternalRate);
    Maybe(w, "discountedPayback", f.DiscountedPayback);
    Maybe(w, "savingsToInvestment", f.SavingsToInvestment);
    w.Number("presentSavings", f.PresentSavings);
    w.Number("netInvestment", f.NetInvestment);
    w.BeginArray("years");
    for (const Economics::YearRow& y : f.Years) {
        w.BeginObject();
        w.Int("year", y.Year);
        w.Number("savings", y.Savings);
        w.Number("escalatedSavings", y.EscalatedSavings);
        w.Number("cashFlow", y.CashFlow);
        w.Number("discountFactor", y.DiscountFactor);
        w.Number("discounted", y.Discounted);
        w.Number("cumulativeDiscounted", y.CumulativeDiscounted);
        w.EndObject();
    }
    w.EndArray();
}

} // namespace

void WriteLifeCycle(JsonWriter& w, Session& session) {
    const LifeCycleResults r = CalculateLifeCycle(session);
    w.BeginObject("lifeCycle");
    w.Int("periodYears", r.Used.PeriodYears);
    w.Number("discountRate", r.Used.DiscountRate);
    w.Number("escalation", r.Used.Escalation);
    w.Number("maintenanceChange", r.Used.MaintenanceChange);
    w.String("rates", EconomicsSettings::BasisText(r.Used.Basis));
    w.String("valuesOf", r.ProjectValues ? QStringLiteral("project") : QStringLiteral("programSetup"));
    w.BeginArray("systems");
    for (size_t k = 0; k < r.Systems.size(); ++k) {
        w.BeginObject();
        w.Int("index", static_cast<long long>(k + 1));
        WriteFigures(w, r.Systems[k]);
        w.EndObject();
    }
    w.EndArray();
    w.BeginObject("project");
    WriteFigures(w, r.Project);
    w.EndObject();
    w.EndObject();
}
