#pragma once

// The report page "Life-Cycle Economics" after the project summary, when Program Setup's report
// layout turns it on: the values used, the figures of the project and of every system, the chart of
// the project's cumulative discounted cash flow and its yearly table.

#include "report/ReportLayout.h"

class ReportSource;

// The page kind after the five of ReportOptions.
inline constexpr int rpLifeCycle = 6;

// Whether the report of this source has the page.
bool HasLifeCyclePage(const ReportSource& source);

// The page's elements (the footer is the caller's).
void LifeCyclePage(ReportSource& source, ReportPageLayout& page);
