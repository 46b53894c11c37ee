#pragma once

// The detailed estimate as the outputs show it: figures beside the standard ones for a system
// and for the project, the summary line, and the columns and rows it adds to the results sheets.
// Nothing here is used while the detailed estimate is off, so every output stays as it was.

#include <QString>

#include <vector>

class Session;
struct ResultsSheets;
struct SystemCharts;

// One figure, standard and detailed, as shown (units included).
struct DetailedFigure {
    QString Caption;
    QString Standard;
    QString Detailed;
};

// A system's figures (all its units), in the order Step 4 and the report show them.
std::vector<DetailedFigure> DetailedSystemFigures(Session& session, int k);
// The project's totals.
std::vector<DetailedFigure> DetailedProjectFigures(Session& session);

// "Detailed estimate: 12,345 kWh saved, 23.4 % below the standard estimate".
QString DetailedSummaryLine(Session& session);

// A line "Drive (detailed)" on system k's power and energy charts, over the standard bars.
void AddDetailedChartSeries(SystemCharts& charts, Session& session, int k);

// The detailed columns of the systems and duty-point sheets and the detailed rows of the project
// sheet, appended after the standard ones.
void AddDetailedSheetParts(ResultsSheets& sheets, Session& session);
