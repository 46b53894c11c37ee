// Small trend logs with their duty cycles counted by hand, read from real files as a person drops
// them: text in several layouts and encodings, and a workbook saved by LibreOffice.

#include "measurements/DutyCycleImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Measurements;

namespace {

using Shares = std::array<int, kDutyPoints>;

class LogFiles : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Preview and import as the dialog and the command line do; the error text when it fails.
    bool Import(const QString& path, const DutyImportOptions& options, DutyCycleResult& result,
                LogError& error, const LogLayout& layout = {}) {
        LogPreview preview;
        if (!PreviewLog(path, layout, preview, error)) return false;
        bool cancelled = false;
        const bool ok = ImportDutyCycle(path, preview, options, {}, result, cancelled, error);
        EXPECT_FALSE(cancelled);
        return ok;
    }

    QTemporaryDir dir_;
};

DutyImportOptions Columns(const char* time, const char* value) {
    DutyImportOptions o;
    o.TimeColumn = QString::fromUtf8(time);
    o.ValueColumn = QString::fromUtf8(value);
    return o;
}

struct LogCase {
    const char* name;
    const char* text;
    DutyImportOptions options;
    Shares shares;
};

// Each row of a log stands for the time to the next row; shares are of the running time.
const LogCase kLogCases[] = {
    {"RegularQuarterHours",
     "Time,Flow\n2024-01-01 00:00,100\n2024-01-01 00:15,100\n2024-01-01 00:30,50\n2024-01-01 00:45,50\n"
     "2024-01-01 01:00,50\n",
     Columns("Time", "Flow"),
     {50, 0, 0, 0, 0, 50, 0, 0, 0, 0}},
    // 90 for 10 min, 70 for 40, 40 for 10: 16.7, 66.7, 16.7; the two earlier remainders round up.
    {"IrregularIntervals",
     "t,v\n2024-01-01 00:00,90\n2024-01-01 00:10,70\n2024-01-01 00:40,70\n2024-01-01 00:50,40\n"
     "2024-01-01 01:00,40\n",
     Columns("t", "v"),
     {0, 17, 0, 67, 0, 0, 16, 0, 0, 0}},
    // Ten-minute rows with two hours missing: the gap is neither 60 % nor running time.
    {"GapIsMissing",
     "Time,Flow\n2024-01-01 00:00,100\n2024-01-01 00:10,100\n2024-01-01 00:20,100\n2024-01-01 00:30,60\n"
     "2024-01-01 02:30,60\n2024-01-01 02:40,60\n2024-01-01 02:50,60\n",
     Columns("Time", "Flow"),
     {60, 0, 0, 0, 40, 0, 0, 0, 0, 0}},
    // Summer time begins between 01:45 and 03:00 local: fifteen minutes, not seventy-five.
    {"DaylightSavingStarts",
     "Time;Flow\n2024-03-31T01:30:00+01:00;80\n2024-03-31T01:45:00+01:00;80\n2024-03-31T03:00:00+02:00;30\n"
     "2024-03-31T03:15:00+02:00;30\n2024-03-31T03:30:00+02:00;30\n",
     Columns("Time", "Flow"),
     {0, 0, 50, 0, 0, 0, 0, 50, 0, 0}},
    // Summer time ends: local 02:00+01:00 comes fifteen minutes after 02:45+02:00.
    {"DaylightSavingEnds",
     "Time,Flow\n2024-10-27T02:30:00+02:00,50\n2024-10-27T02:45:00+02:00,50\n2024-10-27T02:00:00+01:00,20\n"
     "2024-10-27T02:15:00+01:00,20\n",
     Columns("Time", "Flow"),
     {0, 0, 0, 0, 0, 67, 0, 0, 33, 0}},
    // Sorted: 100 from 00:00, then two rows at 00:10 (the later one, 80, counts), 50 from 00:20.
    {"UnsortedAndRepeated",
     "Time,Flow\n2024-01-01 00:20,50\n2024-01-01 00:00,100\n2024-01-01 00:10,100\n2024-01-01 00:10,80\n"
     "2024-01-01 00:30,50\n",
     Columns("Time", "Flow"),
     {34, 0, 33, 0, 0, 33, 0, 0, 0, 0}},
    // Semicolons, decimal commas, day-first dotted dates; 0,0 is off.
    {"CommaDecimalsWithSemicolons",
     "Zeit;Durchfluss\n01.02.2024 00:00;74,6\n01.02.2024 00:30;74,9\n01.02.2024 01:00;25,1\n"
     "01.02.2024 01:30;0,0\n01.02.2024 02:00;12,4\n",
     Columns("Zeit", "Durchfluss"),
     {0, 0, 0, 67, 0, 0, 0, 33, 0, 0}},
    // Lines 3 and 4 are refused; the row of empty fields is no row.
    {"GarbageRows",
     "time,flow\n2024-01-01 00:00,60\ngarbage line here\n2024-01-01 00:10,abc\n2024-01-01 00:20,60\n,,\n"
     "2024-01-01 00:30,20\n2024-01-01 00:40,20\n",
     Columns("time", "flow"),
     {0, 0, 0, 0, 75, 0, 0, 0, 25, 0}},
    {"NoHeaderTabs",
     "2024-01-01 00:00\t40\n2024-01-01 01:00\t40\n2024-01-01 02:00\t10\n2024-01-01 03:00\t10\n",
     Columns("1", "2"),
     {0, 0, 0, 0, 0, 0, 67, 0, 0, 33}},
    // Month-first dates with AM/PM (12 AM is midnight), the value column by its number, CR LF ends.
    {"UsDatesCrLf",
     "Date/Time,Amps,Speed %\r\n03/09/2024 11:00 PM,12,92\r\n03/09/2024 11:30 PM,12,92\r\n"
     "03/10/2024 12:00 AM,12,62\r\n03/10/2024 12:30 AM,12,62\r\n",
     Columns("date/time", "3"),
     {0, 67, 0, 0, 33, 0, 0, 0, 0, 0}},
};

DutyImportOptions WithValue(DutyImportOptions o, double full, double off) {
    o.Kind = ValueKind::Value;
    o.FullValue = full;
    o.OffThreshold = off;
    return o;
}

DutyImportOptions WithPoints(DutyImportOptions o, DutyPoints points) {
    o.Points = points;
    return o;
}

// Flows in m3/h with 250 as 100 %: 225 is 90 %, 130 is 52 %, and 4 is at the off threshold 5.
const LogCase kValueCases[] = {
    {"FlowInUnits",
     "Time,Q\n2024-01-01 00:00,225\n2024-01-01 01:00,130\n2024-01-01 02:00,4\n2024-01-01 03:00,130\n"
     "2024-01-01 04:00,130\n",
     WithValue(Columns("Time", "Q"), 250, 5),
     {0, 33, 0, 0, 0, 67, 0, 0, 0, 0}},
    // The system's own points: 53 % lies nearer 55 than 50; 0 is an unused point.
    {"SystemPoints",
     "Time,Q\n2024-01-01 00:00,53\n2024-01-01 01:00,53\n2024-01-01 02:00,95\n2024-01-01 03:00,95\n",
     WithPoints(Columns("Time", "Q"), {95, 0, 55, 50, 30, 20, 10, 5, 3, 1}),
     {33, 0, 67, 0, 0, 0, 0, 0, 0, 0}},
};

class LogCaseTest : public LogFiles, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LogCaseTest, SharesAsCountedByHand) {
    const LogCase& c = GetParam();
    DutyCycleResult result;
    LogError error;
    ASSERT_TRUE(Import(Write(QStringLiteral("log.csv"), QByteArray(c.text)), c.options, result, error))
        << error.Message.toStdString();
    EXPECT_EQ(result.Shares, c.shares);
}

INSTANTIATE_TEST_SUITE_P(Logs, LogCaseTest, ::testing::ValuesIn(kLogCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Values, LogCaseTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogFiles, SummaryReportsWhatWasReadAndLeftOut) {
    DutyCycleResult result;
    LogError error;
    ASSERT_TRUE(Import(Write(QStringLiteral("garbage.csv"), QByteArray(kLogCases[7].text)),
                       kLogCases[7].options, result, error));
    const DutySummary& s = result.Summary;
    EXPECT_EQ(s.RowsRead, 4);
    EXPECT_EQ(s.RowsRefused, 2);
    ASSERT_EQ(s.Refused.size(), 2u);
    EXPECT_EQ(s.Refused[0].Line, 3);
    EXPECT_EQ(s.Refused[1].Line, 4);
    EXPECT_TRUE(s.Refused[1].Reason.contains(QStringLiteral("\"abc\""))) << s.Refused[1].Reason.toStdString();
    EXPECT_DOUBLE_EQ(s.Minimum, 20);
    EXPECT_DOUBLE_EQ(s.Maximum, 60);
    EXPECT_DOUBLE_EQ(s.SpanHours(), 40.0 / 60);

    ASSERT_TRUE(Import(Write(QStringLiteral("gap.csv"), QByteArray(kLogCases[2].text)), kLogCases[2].options,
                       result, error));
    EXPECT_EQ(result.Summary.Gaps, 1);
    EXPECT_DOUBLE_EQ(result.Summary.MissingHours, 2.0);
    EXPECT_DOUBLE_EQ(result.Summary.RunningHours, 50.0 / 60);
    EXPECT_DOUBLE_EQ(result.Summary.MedianIntervalSeconds, 600);
    EXPECT_DOUBLE_EQ(result.Summary.GapLimitSeconds, 3000);

    ASSERT_TRUE(Import(Write(QStringLiteral("unsorted.csv"), QByteArray(kLogCases[5].text)),
                       kLogCases[5].options, result, error));
    EXPECT_EQ(result.Summary.Unsorted, 1);
    EXPECT_EQ(result.Summary.Repeated, 1);
}

TEST_F(LogFiles, AGivenGapLimitOverridesTheMedianRule) {
    DutyImportOptions o = kLogCases[2].options;
    o.GapLimitSeconds = 3 * 3600;
    DutyCycleResult result;
    LogError error;
    ASSERT_TRUE(Import(Write(QStringLiteral("gap.csv"), QByteArray(kLogCases[2].text)), o, result, error));
    // The two hours at 60 % now count: 30 min at 100, 140 min at 60.
    EXPECT_EQ(result.Shares, (Shares{18, 0, 0, 0, 82, 0, 0, 0, 0, 0}));
    EXPECT_EQ(result.Summary.Gaps, 0);
}

// One log in every encoding a logger writes; the header names a column with a non-ASCII letter.
TEST_F(LogFiles, EncodingsReadAlike) {
    const QString text =
        QStringLiteral("Horodatage;Débit\r\n2024-01-01 00:00;80,0\r\n2024-01-01 00:20;80,0\r\n"
                       "2024-01-01 00:40;20,0\r\n2024-01-01 01:00;20,0\r\n");
    auto utf16 = [&](bool bigEndian, bool mark) {
        QByteArray bytes;
        if (mark) bytes += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes +=
                bigEndian ? QByteArray{1, hi} + QByteArray{1, lo} : QByteArray{1, lo} + QByteArray{1, hi};
        }
        return bytes;
    };
    QByteArray cp1252 = text.toLatin1(); // é is the same byte in Windows-1252
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8", text.toUtf8()},
        {"utf8-bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf16le-bom", utf16(false, true)},
        {"utf16be-bom", utf16(true, true)},
        {"utf16le", utf16(false, false)},
        {"windows-1252", cp1252},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        DutyCycleResult result;
        LogError error;
        ASSERT_TRUE(Import(Write(QString::fromLatin1(name) + QStringLiteral(".csv"), bytes),
                           Columns("Horodatage", "Débit"), result, error))
            << error.Message.toStdString();
        EXPECT_EQ(result.Shares, (Shares{0, 0, 67, 0, 0, 0, 0, 0, 33, 0}));
    }
}

TEST_F(LogFiles, PreviewShowsLayoutColumnsAndFirstRows) {
    LogPreview preview;
    LogError error;
    ASSERT_TRUE(
        PreviewLog(Write(QStringLiteral("de.csv"), QByteArray(kLogCases[6].text)), {}, preview, error));
    EXPECT_EQ(preview.Layout.Delimiter, ';');
    EXPECT_EQ(preview.Layout.DecimalMark, ',');
    EXPECT_EQ(preview.Layout.Header, HeaderRow::Present);
    EXPECT_EQ(preview.Columns, (std::vector<QString>{QStringLiteral("Zeit"), QStringLiteral("Durchfluss")}));
    ASSERT_EQ(preview.FirstRows.size(), 5u);
    EXPECT_EQ(preview.FirstRows[0], (std::vector<std::string>{"01.02.2024 00:00", "74,6"}));
    EXPECT_EQ(preview.FirstLines[0], 2);

    ASSERT_TRUE(
        PreviewLog(Write(QStringLiteral("tabs.txt"), QByteArray(kLogCases[8].text)), {}, preview, error));
    EXPECT_EQ(preview.Layout.Delimiter, '\t');
    EXPECT_EQ(preview.Layout.Header, HeaderRow::Absent);
    EXPECT_EQ(preview.Columns,
              (std::vector<QString>{QStringLiteral("Column 1"), QStringLiteral("Column 2")}));
    EXPECT_EQ(preview.FirstLines[0], 1);
}

TEST_F(LogFiles, TimesInAPatternTheDateLibraryReads) {
    DutyImportOptions o = Columns("When", "Flow");
    o.Time = TimeFormat{TimeForm::Custom, "%d-%b-%Y %H.%M"};
    DutyCycleResult result;
    LogError error;
    ASSERT_TRUE(Import(Write(QStringLiteral("pattern.csv"),
                             "When,Flow\n30-Jan-2024 23.00,70\n31-Jan-2024 01.00,70\n31-Jan-2024 02.00,30\n"
                             "31-Jan-2024 03.00,30\n"),
                       o, result, error))
        << error.Message.toStdString();
    EXPECT_EQ(result.Shares, (Shares{0, 0, 0, 75, 0, 0, 0, 25, 0, 0}));
}

TEST_F(LogFiles, SpeedBecomesFlowThroughTheGivenCurve) {
    DutyImportOptions o = Columns("Time", "Flow");
    o.Kind = ValueKind::SpeedPercent;
    // Half the speed delivers nothing against a static head.
    o.FlowFromSpeed = [](double speed) { return std::max(0.0, (speed - 50) * 2); };
    DutyCycleResult result;
    LogError error;
    ASSERT_TRUE(Import(Write(QStringLiteral("speed.csv"), QByteArray(kLogCases[0].text)), o, result, error));
    // 100 % speed for 30 min at 100 % flow, 50 % speed for 30 min at no flow: nearest point 10 %.
    EXPECT_EQ(result.Shares, (Shares{50, 0, 0, 0, 0, 0, 0, 0, 0, 50}));
}

struct FailureCase {
    const char* name;
    const char* text; // nullptr: no file is written
    const char* time;
    const char* value;
    const char* message; // a part of the error
    std::int64_t line;
};

const FailureCase kFailures[] = {
    {"Missing", nullptr, "Time", "Flow", "log.csv: the file does not exist", 0},
    {"Empty", "", "Time", "Flow", "log.csv: the file is empty", 0},
    {"NoSuchColumn", "Time,Flow\n2024-01-01 00:00,1\n2024-01-01 00:10,1\n", "Time", "Speed",
     "log.csv: there is no column \"Speed\" (the columns are: Time, Flow)", 0},
    {"NoNumbers", "Time,Flow\n2024-01-01 00:00,on\n2024-01-01 00:10,off\n", "Time", "Flow",
     "log.csv: the column \"Flow\" holds no numbers (line 2: \"on\")", 2},
    {"NoTimes", "Time,Flow\nmonday,1\ntuesday,1\n", "Time", "Flow",
     "log.csv: line 2: the column \"Time\" holds no times", 2},
    {"AllOff", "Time,Flow\n2024-01-01 00:00,0\n2024-01-01 00:10,0\n2024-01-01 00:20,0\n", "Time", "Flow",
     "log.csv: the log has no running time: from line 2 to line 4", 2},
    {"OneRow", "Time,Flow\n2024-01-01 00:00,50\n", "Time", "Flow", "log.csv: at least two rows", 2},
};

class FailureTest : public LogFiles, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, NamesTheFileAndTheLine) {
    const FailureCase& c = GetParam();
    const QString path = c.text ? Write(QStringLiteral("log.csv"), QByteArray(c.text))
                                : dir_.filePath(QStringLiteral("log.csv"));
    DutyCycleResult result;
    LogError error;
    EXPECT_FALSE(Import(path, Columns(c.time, c.value), result, error));
    EXPECT_TRUE(error.Message.startsWith(QString::fromUtf8(c.message))) << error.Message.toStdString();
    EXPECT_EQ(error.Line, c.line);
}

INSTANTIATE_TEST_SUITE_P(Logs, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogFiles, OnlyBoundedRegularFilesAreRead) {
    LogPreview preview;
    LogError error;
    EXPECT_FALSE(PreviewLog(dir_.path(), {}, preview, error));
    EXPECT_TRUE(error.Message.endsWith(QStringLiteral("not a regular file."))) << error.Message.toStdString();

    // A pipe with no writer would block a plain open.
    const QString fifo = dir_.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(PreviewLog(fifo, {}, preview, error));
    EXPECT_EQ(error.Message, QStringLiteral("pipe.csv: not a regular file."));

    QByteArray longLine = "Time,Flow\n2024-01-01 00:00,1\n2024-01-01 00:10,";
    longLine += QByteArray(kMaxLineChars + 10, '1');
    longLine += "\n";
    const QString path = Write(QStringLiteral("long.csv"), longLine);
    DutyCycleResult result;
    EXPECT_FALSE(Import(path, Columns("Time", "Flow"), result, error));
    EXPECT_TRUE(error.Message.startsWith(QStringLiteral("long.csv: line 3 is longer than")))
        << error.Message.toStdString();
    EXPECT_EQ(error.Line, 3);
}

TEST_F(LogFiles, ProgressCanCancelTheRead) {
    QByteArray text = "Time,Flow\n";
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("2024-01-01 00:00:%1,50\n").arg(i % 60, 2, 10, QLatin1Char('0')).toLatin1();
    const QString path = Write(QStringLiteral("big.csv"), text);
    LogPreview preview;
    LogError error;
    ASSERT_TRUE(PreviewLog(path, {}, preview, error));
    int calls = 0;
    DutyCycleResult result;
    bool cancelled = false;
    EXPECT_FALSE(ImportDutyCycle(
        path, preview, Columns("Time", "Flow"), [&](double) { return ++calls < 2; }, result, cancelled,
        error));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(error.Message.isEmpty());
    EXPECT_EQ(calls, 2);
}

// Bytes that are no log end in an error naming the file, or in a count of what could be read.
TEST_F(LogFiles, HostileBytesEndInAClearErrorOrACount) {
    static const char kWithNul[] = "Time,Flow\n2024-01-01 00:00,5\0\n2024-01-01 00:10,50\n";
    QByteArray noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        noise += char(state >> 24);
    }
    const std::pair<const char*, QByteArray> files[] = {
        {"noise.csv", noise},
        {"fake.xlsx", QByteArray("PK\x03\x04", 4) + noise.left(5000)},
        {"quote.csv", "Time,Flow\n\"2024-01-01 00:00,50\n2024-01-01 00:10,50\n2024-01-01 00:20,50\n"},
        {"nul.csv", QByteArray(kWithNul, sizeof kWithNul - 1)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        DutyCycleResult result;
        LogError error;
        if (!Import(Write(QString::fromLatin1(name), bytes), Columns("1", "2"), result, error)) {
            EXPECT_TRUE(error.Message.startsWith(QString::fromLatin1(name) + QStringLiteral(": ")))
                << error.Message.toStdString();
        } else {
            int total = 0;
            for (int share : result.Shares) total += share;
            EXPECT_EQ(total, 100);
        }
    }
    LogPreview preview;
    LogError error;
    EXPECT_FALSE(
        PreviewLog(Write(QStringLiteral("fake.xlsx"), QByteArray("PK\x03\x04", 4) + noise.left(5000)), {},
                   preview, error));
    EXPECT_EQ(error.Message, QStringLiteral("fake.xlsx: the workbook cannot be opened."));
}

// A workbook as LibreOffice saves one: the header in shared strings, the times as day numbers.
TEST_F(LogFiles, WorkbookSavedByLibreOffice) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString csv = Write(QStringLiteral("trend.csv"), QByteArray(kLogCases[1].text));
    QProcess office;
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + dir_.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1,,1033,false,true"),
                  QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
                  dir_.filePath(QStringLiteral("out")), csv});
    ASSERT_TRUE(office.waitForFinished(180000));
    const QString xlsx = dir_.filePath(QStringLiteral("out/trend.xlsx"));
    ASSERT_TRUE(QFile::exists(xlsx)) << office.readAllStandardError().toStdString();

    LogPreview preview;
    LogError error;
    ASSERT_TRUE(PreviewLog(xlsx, {}, preview, error)) << error.Message.toStdString();
    EXPECT_TRUE(preview.Workbook);
    EXPECT_EQ(preview.Columns, (std::vector<QString>{QStringLiteral("t"), QStringLiteral("v")}));
    DutyCycleResult result;
    bool cancelled = false;
    ASSERT_TRUE(ImportDutyCycle(xlsx, preview, kLogCases[1].options, {}, result, cancelled, error))
        << error.Message.toStdString();
    EXPECT_EQ(result.Summary.Time.Form, TimeForm::SerialDays);
    EXPECT_EQ(result.Shares, kLogCases[1].shares);
    EXPECT_EQ(result.Summary.Refused.size(), 0u);
}

} // namespace
