// The results workbook read back by a spreadsheet (LibreOffice, headless) and the systems CSV read
// back by a strict CSV reader: the same figures as the engine, numbers as numbers.
#include "results/ResultsWorkbook.h"
#include "results/SystemTexts.h"

#include "files/ProjectFileOpen.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"
#include "support/CsvReader.h"
#include "support/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

QString DataFile(const char* name) {
    return QDir(Q(VANTORO_TEST_DATA_DIR)).filePath(Q(name));
}

// Every sheet of a workbook as LibreOffice Calc exports it: raw values (not as shown), text cells
// always in quotes, so a number stored as text would stand out. Sheet name -> records.
std::map<QString, std::vector<CsvRecord>> OfficeSheets(const QString& workbook, const QString& folder) {
    const QString profile = QUrl::fromLocalFile(QDir(folder).filePath(Q("office-profile"))).toString();
    const QString out = QDir(folder).filePath(Q("office-csv"));
    RunTool(Q("soffice"), {Q("-env:UserInstallation=") + profile, Q("--headless"), Q("--convert-to"),
                           Q("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,-1"),
                           Q("--outdir"), out, workbook});
    std::map<QString, std::vector<CsvRecord>> sheets;
    const QString stem = QFileInfo(workbook).completeBaseName() + QLatin1Char('-');
    for (const QFileInfo& file : QDir(out).entryInfoList({stem + Q("*.csv")}, QDir::Files)) {
        QFile f(file.filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        if (!bytes.endsWith('\n')) bytes += '\n';
        const auto records = ReadCsv(bytes, "\n");
        EXPECT_TRUE(records) << file.fileName().toStdString();
        if (records) sheets[file.completeBaseName().mid(stem.size())] = *records;
    }
    return sheets;
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

class ResultsWorkbook : public ::testing::Test {
protected:
    ResultsWorkbook() : session_(std::make_unique<MemorySettingsStore>(), &messages_) { Load_OPT2(session_); }

    void Open(const char* name) {
        const OpenResult opened = OpenProject(session_, DataFile(name));
        ASSERT_TRUE(opened.ok) << name << ": " << opened.message.toStdString();
    }

    // The column of a header on the sheet's first row.
    static int ColumnOf(const ResultsSheet& sheet, const QString& header) {
        for (size_t c = 0; c < sheet.Rows[0].size(); ++c)
            if (sheet.Rows[0][c].Text == header) return int(c);
        ADD_FAILURE() << "no column " << header.toStdString();
        return 0;
    }

    ScriptedMessageService messages_;
    Session session_;
    QTemporaryDir dir_;
};

// What a spreadsheet reads is what the sheets hold: every number an unquoted field that reads back
// as the same number, every text in quotes and unchanged, on each of the three sheets.
void ExpectSameAsOffice(const ResultsSheet& sheet, const std::vector<CsvRecord>& office) {
    ASSERT_EQ(office.size(), sheet.Rows.size()) << sheet.Name.toStdString();
    for (size_t r = 0; r < sheet.Rows.size(); ++r) {
        const auto& row = sheet.Rows[r];
        ASSERT_GE(office[r].size(), row.size()) << sheet.Name.toStdString() << " row " << r;
        for (size_t c = 0; c < row.size(); ++c) {
            const SheetCell& cell = row[c];
            const CsvField& field = office[r][c];
            const std::string where = sheet.Name.toStdString() + " row " + std::to_string(r) + " column " +
                                      std::to_string(c) + ": " + field.Text.toStdString();
            if (cell.IsNumber) {
                EXPECT_FALSE(field.Quoted) << where;
                bool ok = false;
                const double read = field.Text.toDouble(&ok); // C locale: "." always
                EXPECT_TRUE(ok) << where;
                EXPECT_TRUE(Near(read, cell.Number)) << where << " vs " << cell.Number;
            } else {
                EXPECT_EQ(field.Text, cell.Text) << where;
                if (!cell.Text.isEmpty()) {
                    EXPECT_TRUE(field.Quoted) << where;
                }
            }
        }
    }
}

TEST_F(ResultsWorkbook, ASpreadsheetReadsEverySheetAsWritten) {
    for (const char* project : {"three_systems.KRVLEProj", "older_single_system.KRVLEProj"}) {
        SCOPED_TRACE(project);
        Open(project);
        const ResultsSheets sheets = BuildResultsSheets(session_);
        const int systems = session_.SystemCount();
        ASSERT_GT(systems, 0);
        EXPECT_EQ(sheets.Systems.Rows.size(), size_t(1 + systems));
        EXPECT_EQ(sheets.DutyPoints.Rows.size(), size_t(1 + 10 * systems));

        const QString path = dir_.filePath(QString::fromLatin1(project) + Q(".xlsx"));
        QString error;
        ASSERT_TRUE(WriteResultsWorkbook(sheets, path, error)) << error.toStdString();
        const auto office = OfficeSheets(path, dir_.path());
        ASSERT_EQ(office.size(), 4u);
        for (const ResultsSheet* sheet :
             {&sheets.Systems, &sheets.DutyPoints, &sheets.Project, &sheets.Economics}) {
            ASSERT_TRUE(office.count(sheet->Name)) << sheet->Name.toStdString();
            ExpectSameAsOffice(*sheet, office.at(sheet->Name));
        }
    }
}

// Systems are numbered by their place in the tree, so a reordered project numbers them as its saved
// and reopened file does.
TEST_F(ResultsWorkbook, SystemsAreNumberedInTreeOrder) {
    Open("three_systems.KRVLEProj");
    ASSERT_EQ(session_.SystemCount(), 3);
    session_.SystemDisplayOrder = {3, 1, 2};
    const ResultsSheets sheets = BuildResultsSheets(session_);
    const int no = ColumnOf(sheets.Systems, Q("No."));
    const int name = ColumnOf(sheets.Systems, Q("System"));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(sheets.Systems.Rows[size_t(row)][size_t(no)].Number, row);
        EXPECT_EQ(sheets.Systems.Rows[size_t(row)][size_t(name)].Text,
                  SystemDisplayName(session_, session_.SystemDisplayOrder[size_t(row - 1)]));
    }
    const int pointNo = ColumnOf(sheets.DutyPoints, Q("No."));
    EXPECT_EQ(sheets.DutyPoints.Rows[1][size_t(pointNo)].Number, 1);
    EXPECT_EQ(sheets.DutyPoints.Rows[11][size_t(pointNo)].Number, 2);
}

// The figures stand in the columns their headers name, in the project's own units.
TEST_F(ResultsWorkbook, EachColumnHoldsTheFigureItsHeaderNames) {
    Open("three_systems.KRVLEProj");
    const ResultsSheets sheets = BuildResultsSheets(session_);
    ASSERT_EQ(session_.Project.MetricPower(), true);
    const QString weight = session_.Setup.WeightLabel;
    const QString money = session_.Settings.CurrencySymbol;
    using S = SystemAnalysis;
    struct Case {
        QString header;
        std::function<double(S&)> figure;
    };
    const std::vector<Case> cases = {
        {Q("Motor power (kW)"), [](S& s) { return double(s.MotorKw()); }},
        {Q("Quantity"), [](S& s) { return double(s.Quantity()); }},
        {Q("Operating hours (h/year)"), [](S& s) { return double(s.AnnualHours()); }},
        {Q("Present energy (kWh/year)"), [](S& s) { return s.AnnualEnergy(3); }},
        {Q("Drive energy (kWh/year)"), [](S& s) { return s.AnnualEnergy(1); }},
        {Q("Energy saved (kWh/year)"), [](S& s) { return s.EnergySavings(3); }},
        {Q("Energy cost saved (") + money + Q("/year)"), [](S& s) { return s.CostSavings(3); }},
        {Q("Demand saved (") + money + Q("/year)"), [](S& s) { return s.DemandSavings(3); }},
        {Q("Present CO2 (") + weight + Q("/year)"), [](S& s) { return s.Co2(3); }},
        {Q("CO2 saved, all units (") + weight + Q("/year)"), [](S& s) { return s.Co2SavingsQty(3); }},
        {Q("Total saved, all units (") + money + Q("/year)"), [](S& s) { return s.TotalSavingsQty(3); }},
        {Q("Net cash flow year 2, all units (") + money + Q(")"), [](S& s) { return s.NetByYearQty(3, 3); }},
        {Q("Net cash flow 5 years, all units (") + money + Q(")"), [](S& s) { return s.NetByYearQty(3, 7); }},
    };
    for (const Case& c : cases) {
        const int column = ColumnOf(sheets.Systems, c.header);
        for (size_t r = 1; r < sheets.Systems.Rows.size(); ++r) {
            const int k = int(sheets.Systems.Rows[r][0].Number);
            const SheetCell& cell = sheets.Systems.Rows[r][size_t(column)];
            ASSERT_TRUE(cell.IsNumber) << c.header.toStdString();
            const double figure = c.figure(*session_.Project.System(k));
            // An input is single precision, written as the decimal it was typed as.
            if (c.header.startsWith(Q("Motor power")))
                EXPECT_EQ(float(cell.Number), float(figure)) << k;
            else
                EXPECT_EQ(cell.Number, figure) << c.header.toStdString() << " k " << k;
        }
    }
    // An input keeps the decimal that was typed, not its single-precision neighbour.
    const int rate = ColumnOf(sheets.Systems, Q("Utility rate (") + money + Q("/kWh)"));
    for (size_t r = 1; r < sheets.Systems.Rows.size(); ++r) {
        const double cell = sheets.Systems.Rows[r][size_t(rate)].Number;
        EXPECT_EQ(float(cell), session_.Project.System(int(sheets.Systems.Rows[r][0].Number))->UtilityRate());
        EXPECT_LE(QString::number(cell, 'g', QLocale::FloatingPointShortest).size(), 6) << cell;
    }

    // The duty points: one row per system and point.
    const ResultsSheet& points = sheets.DutyPoints;
    const int energy = ColumnOf(points, Q("Present energy (kWh/year)"));
    const int flow = ColumnOf(points, Q("Flow (%)"));
    for (size_t r = 1; r < points.Rows.size(); ++r) {
        const int k = int(points.Rows[r][0].Number);
        const int j = int(points.Rows[r][2].Number);
        EXPECT_EQ(j, int(r - 1) % 10 + 1);
        S& s = *session_.Project.System(k);
        EXPECT_EQ(points.Rows[r][size_t(energy)].Number, s.EnergyAt(3, j));
        EXPECT_EQ(points.Rows[r][size_t(flow)].Number, s.FlowPercent(j));
    }

    // The project: its totals and the five-year cash flow.
    ProjectAnalysis& p = session_.Project;
    std::map<QString, const std::vector<SheetCell>*> project;
    for (const auto& row : sheets.Project.Rows)
        if (!row.empty()) project[row[0].Text] = &row;
    ASSERT_TRUE(project.count(Q("Total saved (") + money + Q("/year)")));
    EXPECT_EQ((*project[Q("Total saved (") + money + Q("/year)")])[1].Number, p.TotalSavings(3));
    EXPECT_EQ((*project[Q("Systems")])[1].Number, 3);
    const QString net = p.CumulativePayback() ? Q("Net cash flow (cumulative)") : Q("Net cash flow");
    ASSERT_TRUE(project.count(net));
    for (int year = 1; year <= 5; ++year)
        EXPECT_EQ((*project[net])[size_t(year)].Number, p.NetByYear(3, year + 1));
    EXPECT_EQ((*project[net])[6].Number, p.NetByYear(3, 7));
    EXPECT_EQ((*project[Q("Energy saved")])[1].Number, p.EnergySavingsByYear(3, 2));
}

TEST_F(ResultsWorkbook, CsvIsRfc4180WithPointsWhateverTheLocale) {
    Open("three_systems.KRVLEProj");
    // A user with "," as decimal mark and "." between thousands.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    session_.Separators = Parameters::NumberSeparators{",", "."};
    const QString name = Q("Zuluft \"Halle 2\", Nord\r\nzweite Zeile");
    session_.Project.System(1)->SetSystemName(name.toStdString());
    const ResultsSheets sheets = BuildResultsSheets(session_);
    const QByteArray csv = SheetCsv(sheets.Systems);
    QLocale::setDefault(QLocale::c());

    const auto records = ReadCsv(csv);
    ASSERT_TRUE(records) << csv.left(500).toStdString();
    ASSERT_EQ(records->size(), sheets.Systems.Rows.size());
    bool sawName = false;
    for (size_t r = 0; r < records->size(); ++r) {
        const auto& row = sheets.Systems.Rows[r];
        ASSERT_EQ((*records)[r].size(), row.size()) << r;
        for (size_t c = 0; c < row.size(); ++c) {
            const CsvField& field = (*records)[r][c];
            if (row[c].IsNumber) {
                bool ok = false;
                // Every digit: the text reads back as exactly the same double.
                EXPECT_EQ(field.Text.toDouble(&ok), row[c].Number) << field.Text.toStdString();
                EXPECT_TRUE(ok) << field.Text.toStdString();
                EXPECT_FALSE(field.Text.contains(QLatin1Char(','))) << field.Text.toStdString();
            } else {
                EXPECT_EQ(field.Text, row[c].Text);
                sawName = sawName || field.Text == name;
            }
        }
    }
    EXPECT_TRUE(sawName);
    // Quotes only where needed.
    EXPECT_TRUE(csv.startsWith("No.,System,Application,"));
    EXPECT_TRUE(csv.contains("\"Zuluft \"\"Halle 2\"\", Nord\r\nzweite Zeile\""));
}

// System names are outside text: a spreadsheet that opens the CSV shows them as text, never as a
// formula it runs, and no control character reaches a terminal or cuts a cell short.
TEST_F(ResultsWorkbook, NamesStayTextInEverySpreadsheetAndTerminal) {
    Open("three_systems.KRVLEProj");
    const QStringList names = {Q("=HYPERLINK(\"http://x\",\"y\")"), Q("@SUM(1;2)"), Q("+2+3")};
    for (int k = 1; k <= 3; ++k) session_.Project.System(k)->SetSystemName(names[k - 1].toStdString());
    const QString controlled = Q("Fan\x1b]0;title\x07 \x1b[2J") + QChar(0) + Q("End");
    ResultsSheets sheets = BuildResultsSheets(session_);
    const int nameColumn = ColumnOf(sheets.Systems, Q("System"));
    const int textColumn = ColumnOf(sheets.Systems, Q("Application"));
    sheets.Systems.Rows[1][size_t(textColumn)].Text = controlled;
    sheets.Systems.Rows[2][size_t(textColumn)].Text = Q("=1+1");

    const QByteArray csv = SheetCsv(sheets.Systems);
    for (char c = 0; c < 0x20; ++c) {
        if (c != '\r' && c != '\n') {
            EXPECT_FALSE(csv.contains(c)) << int(c);
        }
    }
    EXPECT_TRUE(csv.contains("Fan]0;title [2JEnd"));

    // LibreOffice reads the CSV: every name a text cell that still reads as it was named.
    const QString csvPath = dir_.filePath(Q("systems.csv"));
    QFile file(csvPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    const auto office = OfficeSheets(csvPath, dir_.path());
    ASSERT_EQ(office.size(), 1u);
    const std::vector<CsvRecord>& rows = office.begin()->second;
    ASSERT_GE(rows.size(), 4u);
    QStringList read;
    for (size_t r = 1; r <= 3; ++r) read << rows[r][size_t(nameColumn)].Text;
    read << rows[2][size_t(textColumn)].Text;
    for (size_t r = 1; r <= 3; ++r) EXPECT_TRUE(rows[r][size_t(nameColumn)].Quoted) << r; // text, not a value
    EXPECT_TRUE(rows[2][size_t(textColumn)].Quoted);
    for (const QString& name : names + QStringList{Q("=1+1")})
        EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const QString& t) { return t.endsWith(name); }))
            << name.toStdString() << " in " << read.join(Q(" | ")).toStdString();

    // The workbook keeps the whole text, without the control characters.
    const QString path = dir_.filePath(Q("names.xlsx"));
    QString error;
    ASSERT_TRUE(WriteResultsWorkbook(sheets, path, error)) << error.toStdString();
    const auto workbook = OfficeSheets(path, dir_.path());
    EXPECT_EQ(workbook.at(sheets.Systems.Name)[1][size_t(textColumn)].Text, Q("Fan]0;title [2JEnd"));
}

TEST_F(ResultsWorkbook, AWorkbookThatCannotBeWrittenLeavesNothingBehind) {
    Open("older_single_system.KRVLEProj");
    const ResultsSheets sheets = BuildResultsSheets(session_);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(Q("folder.xlsx")));
    const QString link = dir_.filePath(Q("link.xlsx"));
    ASSERT_TRUE(QFile::link(dir_.filePath(Q("elsewhere.xlsx")), link));
    struct Case {
        QString path;
        QString error;
    };
    const std::vector<Case> cases = {
        {dir_.filePath(Q("missing/r.xlsx")),
         Q("cannot write ") + dir_.filePath(Q("missing/r.xlsx")) + Q(": ")},
        {dir_.filePath(Q("folder.xlsx")),
         Q("cannot write ") + dir_.filePath(Q("folder.xlsx")) + Q(": not a regular file")},
        {link, Q("cannot write ") + link + Q(": it is a symbolic link")},
        {QString(), Q("no file name given")},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(WriteResultsWorkbook(sheets, c.path, error)) << c.path.toStdString();
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({Q("folder.xlsx"), Q("link.xlsx")}));
    EXPECT_TRUE(QDir(dir_.filePath(Q("folder.xlsx"))).isEmpty());

    // A good write replaces an older file in one step and leaves no temporary file.
    const QString path = dir_.filePath(Q("r.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString error;
    ASSERT_TRUE(WriteResultsWorkbook(sheets, path, error)) << error.toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(2) == "PK");
    EXPECT_EQ(QDir(dir_.path()).entryList({Q("r.xlsx*")}, QDir::Files), QStringList{Q("r.xlsx")});
}

} // namespace
