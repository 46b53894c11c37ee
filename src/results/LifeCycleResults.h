#pragma once

// The life-cycle figures of every system and of the project with the values in force (the
// project's own, else Program Setup's), their texts for the window and the report, and their place
// in the results workbook: the systems sheet's last columns and the sheet "Economics".

#include "engine/LifeCycleEconomics.h"
#include "results/ChartData.h"
#include "results/ResultsWorkbook.h"

#include "engine/ParameterRegistry.h"

#include <QString>

#include <optional>
#include <vector>

class Session;

struct LifeCycleResults {
    Economics::Settings Used;
    bool ProjectValues = false;              // the project's own values, not Program Setup's
    std::vector<Economics::Figures> Systems; // system k at [k - 1]
    Economics::Figures Project;
};

// Of systems already calculated (as the results page and CalculateProjectResults leave them).
Economics::Figures SystemLifeCycle(Session& session, int k);
Economics::Figures ProjectLifeCycle(Session& session);
LifeCycleResults CalculateLifeCycle(Session& session);

// "12.34 %" with the user's decimal mark, or "none".
QString InternalRateText(const std::optional<double>& rate, const Parameters::NumberSeparators& separators);
// "5.33 Years", or "beyond the period".
QString DiscountedPaybackText(const std::optional<double>& years,
                              const Parameters::NumberSeparators& separators);
// "2.44", or "none".
QString SirText(const std::optional<double>& ratio, const Parameters::NumberSeparators& separators);
// "15 years at 5 % discount, 2 % energy price escalation a year (real rates)".
QString RatesText(const Economics::Settings& used, const Parameters::NumberSeparators& separators);

inline const QString kLifeCycleNone = QStringLiteral("none");
inline const QString kLifeCycleBeyond = QStringLiteral("beyond the period");

// The cumulative discounted cash flow over the period (years 0..N), the 0 line, and the discounted
// payback marked by an upright line at its year (none when beyond the period).
ChartData LifeCycleChart(const Economics::Figures& figures, const QString& title, const Session& session);
inline const QString kLifeCycleChartName = QStringLiteral("chtLifeCycle");

// The life-cycle columns at the end of the systems sheet (its rows in the systems tree's order).
void AppendLifeCycleColumns(ResultsSheet& systems, Session& session);
// The sheet "Economics": the values used, the figures of every system and of the project, and the
// project's yearly table.
ResultsSheet LifeCycleSheet(Session& session);
