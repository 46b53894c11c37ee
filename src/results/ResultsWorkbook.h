#pragma once

// The results of a project as spreadsheet tables: a sheet of systems (one row each, every input and
// result), a sheet of duty points (one row per system and point) and a sheet of the project's
// totals and five-year cash flow. Numbers stay numbers: units go into the headers and the look into
// number formats, so a spreadsheet in any locale reads them without an import step. The same
// tables make the Excel workbook and the CSV of the systems.

#include <QByteArray>
#include <QString>

#include <vector>

class Session;

// How a cell looks; the value is never rounded.
enum class CellFormat {
    Text,
    Header,
    Count,       // 0
    Whole,       // #,##0: energy, CO2, hours
    TwoDecimals, // #,##0.00: money, power
    Rate,        // #,##0.00##: currency per kWh
    Years,       // 0.000: payback
    General,     // inputs as they were typed
};

struct SheetCell {
    bool IsNumber = false;
    double Number = 0;
    QString Text; // a text cell; empty with IsNumber false is an empty cell
    CellFormat Format = CellFormat::Text;

    static SheetCell Value(double number, CellFormat format);
    static SheetCell Label(const QString& text, CellFormat format = CellFormat::Text);
};

struct ResultsSheet {
    QString Name;
    int HeaderRows = 1; // frozen at the top
    int FrozenColumns = 0;
    std::vector<std::vector<SheetCell>> Rows;
};

struct ResultsSheets {
    ResultsSheet Systems;
    ResultsSheet DutyPoints;
    ResultsSheet Project;
    ResultsSheet Economics; // life-cycle figures (LifeCycleResults.h)
};

// Every system calculated as the desktop calculates the one it shows: the project's utility
// values brought in, then the system reloaded.
void CalculateProjectResults(Session& session);

// The three sheets, the systems in the systems tree's order. Calculates the project first.
ResultsSheets BuildResultsSheets(Session& session);

// Writes the workbook under a temporary name beside `path`, then puts it in place; on failure
// nothing is left behind and `error` says why ("cannot write PATH: ...").
bool WriteResultsWorkbook(const ResultsSheets& sheets, const QString& path, QString& error);

// The sheet as CSV (RFC 4180): UTF-8, CR LF line ends, fields with a comma, quote, CR or LF in
// quotes with their quotes doubled, numbers with "." and as many digits as read back exactly.
QByteArray SheetCsv(const ResultsSheet& sheet);

// The workbook's proposed file name: the project file's name with ".xlsx", or
// "Korvale Energy Project.xlsx" for a project not saved yet.
QString ResultsWorkbookName(const Session& session);

// The save dialog's filter: "Excel Workbook (*.xlsx)|*.xlsx|".
QString ResultsWorkbookFilter();
