#pragma once

// The detailed estimate in the report: a small "Detailed estimate" box on each system page and a
// line on the summary page. Both are empty while the detailed estimate is off.

#include "report/ReportLayout.h"

#include <QString>

#include <vector>

class ReportSource;
struct ReportRecord;

std::vector<ReportRow> DetailedSystemRows(ReportSource& source, const ReportRecord& record);
QString DetailedSummaryText(ReportSource& source);
