// The command line as a user runs it: exit codes, the texts on stderr and the JSON document.
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "support/CsvReader.h"
#include "support/FifoGuard.h"
#include "support/ToolOutput.h"
#include "support/WorkedExampleKeys.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// The command with stderr on a terminal of its own (a pseudo-terminal) and stdout on /dev/null:
// everything it wrote to the terminal, and its exit code.
std::pair<QByteArray, int> RunCliOnTerminal(const QStringList& args) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {{}, -1};
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    std::vector<QByteArray> words{QByteArray(VANTORO_CLI)};
    for (const QString& a : args) words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawn_file_actions_addclose(&actions, slave);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, VANTORO_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    QByteArray seen;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
    ::close(master);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return {seen, -1};
    return {seen, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The document on stdout; none, with a failure, when it does not parse.
std::optional<QJsonObject> JsonObject(const QString& out) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError) return doc.object();
    ADD_FAILURE() << error.errorString().toStdString();
    return std::nullopt;
}

// The worked example fan in a file of its own, in the lines a user would write.
QStringList FanProjectLines() {
    return QStringList{"[FILE INFO]",
                       "FILE TYPE  : VANTORO FILE 1.00.00",
                       "DATE       : 12/13/2026",
                       "[PROJECT]",
                       "Plant A",
                       "[POWER]",
                       "HP",
                       "[CURRENCY MODE]",
                       "1",
                       "[DIMENSION MODE]",
                       "0",
                       "[PROJECT-TYPE]",
                       "0",
                       "[CONTACT]",
                       "J. Smith",
                       "[SYSTEM ITEM START]",
                       "APP=Supply fan",
                       "ATP=0",
                       "FLW=1",
                       "MHP=20.0",
                       "MEF=95.0",
                       "UNM=City Power",
                       "URT=0.10",
                       "ART=0.10",
                       "SPR=3000",
                       "NSY=1"} +
           WorkedExampleScheduleKeys() + QStringList{"[SYSTEM ITEM END]", ""};
}

class Cli : public ::testing::Test {
protected:
    QString Write(const QString& name, const QStringList& lines) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1());
        return path;
    }
    QString Settings() const { return dir.filePath(QStringLiteral("settings.ini")); }

    // A project of 250 systems, made by the fuzz seed script: a thousand report pages.
    QString ProjectOf250Systems() {
        const QString project = dir.filePath("systems_250.KRVLEProj");
        QProcess seed;
        seed.setStandardOutputFile(project);
        seed.start(QStringLiteral("bash"),
                   {QStringLiteral(VANTORO_TEST_DATA_DIR "/../../fuzz/make-seed.sh"), "250"});
        EXPECT_TRUE(seed.waitForFinished(60000));
        EXPECT_EQ(seed.exitCode(), 0);
        return project;
    }

    QTemporaryDir dir;
};

// Settings that cannot be read are named on stderr, and the check runs on the defaults; a FIFO is never
// opened (the run would hang), a folder never written.
TEST_F(Cli, UnreadableSettingsAreNamedAndTheDefaultsUsed) {
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    FifoGuard fifo(dir.filePath(QStringLiteral("fifo.ini")));
    ASSERT_TRUE(fifo.Made());
    const QString project = Write("fan.KRVLEProj", FanProjectLines());
    for (const QString& settings : {folder, dir.filePath(QStringLiteral("fifo.ini"))}) {
        const CliRun r = RunCli({"check", project, "--settings", settings});
        EXPECT_EQ(r.exitCode, 0) << settings.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("settings cannot be read from \"%1\"").arg(settings)))
            << r.err.toStdString();
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_FALSE(fifo.WasOpened());
}

TEST_F(Cli, CheckAcceptsAGoodFileSilently) {
    const CliRun r = RunCli({"check", Write("fan.KRVLEProj", FanProjectLines()), "--settings", Settings()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(Settings())); // the store it was given is never written
}

TEST_F(Cli, CheckReportsTheFirstFault) {
    struct Case {
        const char* what;
        std::function<QStringList()> lines;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"motor power above its maximum",
         [] {
             QStringList l = FanProjectLines();
             l[l.indexOf("MHP=20.0")] = "MHP=5000.1";
             return l;
         },
         "MOTOR POWER ERROR: LINE 20."},
        {"item not closed",
         [] {
             QStringList l = FanProjectLines();
             l.removeAll("[SYSTEM ITEM END]");
             return l;
         },
         "ITEM NOT CLOSED ERROR !"},
        {"no project type",
         [] {
             QStringList l = FanProjectLines();
             l.removeAt(l.indexOf("[PROJECT-TYPE]") + 1);
             l.removeAll("[PROJECT-TYPE]");
             return l;
         },
         "The file you are trying to open does not contain valid information"},
        {"251 systems",
         [] {
             QStringList l = FanProjectLines();
             const int start = l.indexOf("[SYSTEM ITEM START]");
             const QStringList item = l.mid(start, l.indexOf("[SYSTEM ITEM END]") - start + 2);
             for (int i = 1; i < 251; ++i) l += item;
             return l;
         },
         "more than 250 system items"},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli({"check", Write("bad.KRVLEProj", c.lines()), "--settings", Settings()});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_EQ(r.err.trimmed(), QString::fromLatin1(c.message)) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
    }
    const CliRun missing = RunCli({"check", dir.filePath("none.KRVLEProj"), "--settings", Settings()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.trimmed(), "FILE ERROR !");
}

TEST_F(Cli, UsageErrorsAndHelp) {
    for (const QStringList& args : std::vector<QStringList>{{},
                                                            {"bogus"},
                                                            {"check"},
                                                            {"results", "x.KRVLEProj"},
                                                            {"check", "a", "b"},
                                                            {"check", "a", "--settings"},
                                                            {"check", "a", "--frobnicate"}}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Usage:")) << args.join(' ').toStdString();
    }
    for (const QStringList& args :
         std::vector<QStringList>{{"--help"}, {"check", "--help"}, {"results", "--help"}}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains("vantoro-cli results FILE --json"));
    }
}

TEST_F(Cli, ResultsAsJson) {
    // A settings file of the user's: its CO2 factor is used, and it stays exactly as it was.
    {
        QFile f(Settings());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CARBONFP]\nCBFPCONV1=0.9\n");
    }
    const CliRun r =
        RunCli({"results", Write("fan.KRVLEProj", FanProjectLines()), "--json", "--settings", Settings()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::optional<QJsonObject> parsed = JsonObject(r.out);
    ASSERT_TRUE(parsed);
    const QJsonObject& doc = *parsed;
    {
        QFile f(Settings());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[CARBONFP]\nCBFPCONV1=0.9\n"));
    }

    EXPECT_EQ(doc["projectType"].toInt(), 0);
    EXPECT_EQ(doc["systemCount"].toInt(), 1);
    EXPECT_EQ(doc["currencySymbol"].toString(), "$");
    EXPECT_EQ(doc["co2Factors"]["coal"].toDouble(), 0.9);
    EXPECT_EQ(doc["customer"]["ProjectName"].toString(), "Plant A");
    EXPECT_EQ(doc["customer"]["UtilityName"].toString(), "City Power");
    EXPECT_EQ(doc["customer"]["ProjectType"].toInt(), 0);

    const QJsonArray systems = doc["systems"].toArray();
    ASSERT_EQ(systems.size(), 1);
    const QJsonObject fan = systems[0].toObject();
    EXPECT_EQ(fan["displayName"].toString(), "Supply fan");
    EXPECT_EQ(fan["inputs"]["MotorHp"].toDouble(), 20.0);
    EXPECT_EQ(fan["inputs"]["FlowPercent"].toArray().size(), 10);
    EXPECT_EQ(fan["inputs"]["PointLabel"].toArray().size(), 10);
    EXPECT_EQ(fan["annualHours"].toInt(), 8760);

    const QJsonArray columns = fan["columns"].toArray();
    ASSERT_EQ(columns.size(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(columns[c]["column"].toInt(), c + 1);
        EXPECT_EQ(columns[c]["points"].toArray().size(), 10);
        for (const char* row : {"driveCost", "installCost", "investment", "energySavings", "demandSavings",
                                "rebates", "totalSavings", "net"})
            EXPECT_EQ(columns[c]["byYear"][row].toArray().size(), 7) << row;
    }
    auto cents = [](const QJsonValue& v) { return std::round(v.toDouble() * 100) / 100; };
    EXPECT_EQ(cents(columns[0]["annualEnergy"]), 30315.98);
    EXPECT_EQ(cents(columns[2]["annualEnergy"]), 100051.91);
    EXPECT_EQ(cents(columns[2]["costSavings"]), 6976.46);
    EXPECT_EQ(cents(columns[2]["payback"]), 0.43);
    EXPECT_EQ(columns[0]["payback"].toString(), "inf"); // the drive column never pays back

    const QJsonArray project = doc["project"]["columns"].toArray();
    ASSERT_EQ(project.size(), 7);
    EXPECT_EQ(project[2]["costSavings"].toDouble(), columns[2]["costSavings"].toDouble());
    EXPECT_EQ(project[2]["byYear"]["net"].toArray().size(), 7);
}

TEST_F(Cli, ResultsLabelsAsTheResultsPageShowsThem) {
    const CliRun r =
        RunCli({"results", Write("fan.KRVLEProj", FanProjectLines()), "--labels", "--settings", Settings()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::optional<QJsonObject> parsed = JsonObject(r.out);
    ASSERT_TRUE(parsed);
    const QJsonObject& doc = *parsed;
    const QJsonArray systems = doc["systems"].toArray();
    ASSERT_EQ(systems.size(), 1);
    const QJsonObject labels = systems[0]["labels"].toObject();
    EXPECT_EQ(labels["SystemIdLabel"].toString(), "Supply fan");
    EXPECT_EQ(labels["Tot_Opr_Hours"].toString(), "8,760 Hrs");
    EXPECT_EQ(labels["Present_Kw"].toString(), "100,052 kWh");
    EXPECT_EQ(labels["Energy_Saved"].toString(), "$ 6,976");
    EXPECT_EQ(labels["lblStp3_ProjMgmt_FlowPerc1_Valu"].toString(), "100");
    EXPECT_FALSE(labels.contains("Tot_Kw_Saved3")); // the project's labels stand apart
    EXPECT_EQ(doc["project"]["Tot_Present_Kw3"].toString(), "100,052 kWh");
    EXPECT_EQ(doc["project"]["PaybackLabel023"].toString(), labels["PaybackLabel02"].toString());
}

// A placeholder system (NSY=0) of a multi-system project: it opens, keeps its own figures per
// unit, and adds nothing to the project or to the totals the results page shows for it.
TEST_F(Cli, APlaceholderSystemOfQuantity0OpensAndCountsForNothing) {
    QStringList lines = FanProjectLines();
    lines[lines.indexOf("0", lines.indexOf("[PROJECT-TYPE]"))] = "1";
    const qsizetype start = lines.indexOf("[SYSTEM ITEM START]");
    QStringList placeholder = lines.mid(start, lines.indexOf("[SYSTEM ITEM END]") - start + 1);
    placeholder[placeholder.indexOf("NSY=1")] = "NSY=0";
    placeholder[placeholder.indexOf("APP=Supply fan")] = "APP=Spare fan";
    const QString file = Write("placeholder.KRVLEProj", lines + placeholder + QStringList{""});

    const CliRun json = RunCli({"results", file, "--json", "--settings", Settings()});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_TRUE(json.err.isEmpty()) << json.err.toStdString();
    const std::optional<QJsonObject> doc = JsonObject(json.out);
    ASSERT_TRUE(doc);
    const QJsonArray systems = (*doc)["systems"].toArray();
    ASSERT_EQ(systems.size(), 2);
    EXPECT_EQ(systems[1]["inputs"]["Quantity"].toInt(-1), 0);
    const QJsonArray fan = systems[0]["columns"].toArray(), spare = systems[1]["columns"].toArray();
    const QJsonArray project = (*doc)["project"]["columns"].toArray();
    ASSERT_EQ(project.size(), 7);
    EXPECT_GT(spare[2]["annualEnergy"].toDouble(), 0); // per unit, as any other system
    for (const char* figure : {"annualEnergy", "energySavings", "costSavings", "co2", "totalSavings"})
        for (int c : {0, 2})
            EXPECT_DOUBLE_EQ(project[c][figure].toDouble(), fan[c][figure].toDouble()) << figure << c;

    const CliRun labels = RunCli({"results", file, "--labels", "--settings", Settings()});
    ASSERT_EQ(labels.exitCode, 0) << labels.err.toStdString();
    const std::optional<QJsonObject> shown = JsonObject(labels.out);
    ASSERT_TRUE(shown);
    const QJsonArray pages = (*shown)["systems"].toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0]["labels"]["Present_Kw"].toString(), "100,052 kWh");
    EXPECT_EQ(pages[1]["labels"]["SystemIdLabel"].toString(), "Spare fan");
    EXPECT_EQ(pages[1]["labels"]["Present_Kw"].toString(), "100,052 kWh"); // one unit
    EXPECT_EQ(pages[1]["labels"]["Tot_Present_Kw"].toString(), "0 kWh");   // times its quantity
    EXPECT_EQ(pages[1]["labels"]["Tot_Energy_Saved"].toString(), "$ 0");
    EXPECT_EQ((*shown)["project"]["Tot_Present_Kw3"].toString(), "100,052 kWh");
}

TEST_F(Cli, NamesOfAMegabyteComeOutCutToTheirEdits) {
    // A megabyte less its key, within the reader's bound on a line; labels longer than their edit.
    const QString mb((1 << 20) - 16, QLatin1Char('n'));
    const QString longLabel(40000, QLatin1Char('n'));
    QStringList lines = FanProjectLines();
    lines[lines.indexOf("APP=Supply fan")] = "APP=" + mb;
    lines[lines.indexOf("UNM=City Power")] = "UNM=" + mb;
    lines[lines.indexOf("Plant A")] = mb;
    lines.insert(lines.indexOf("NSY=1"), "CAT=" + mb);
    lines.insert(lines.indexOf("NSY=1"), "FPL=" + QStringList(10, longLabel).join(',') + ";");
    const QString file = Write("names.KRVLEProj", lines);

    const CliRun r = RunCli({"results", file, "--json", "--settings", Settings()});
    ASSERT_EQ(r.exitCode, 0) << r.err.left(200).toStdString();
    const std::optional<QJsonObject> parsed = JsonObject(r.out);
    ASSERT_TRUE(parsed);
    const QJsonObject system = (*parsed)["systems"].toArray()[0].toObject();
    EXPECT_EQ(system["inputs"]["SystemName"].toString(), mb.left(45));
    EXPECT_EQ(system["inputs"]["CatalogNumber"].toString(), mb.left(45).toUpper());
    EXPECT_EQ(system["inputs"]["UtilityName"].toString(), mb.left(45));
    EXPECT_EQ(system["displayName"].toString(), mb.left(45));
    EXPECT_EQ((*parsed)["customer"]["ProjectName"].toString(), mb.left(45));
    EXPECT_EQ((*parsed)["customer"]["UtilityName"].toString(), mb.left(45));
    const QJsonArray pointLabels = system["inputs"]["PointLabel"].toArray();
    EXPECT_EQ(pointLabels.size(), 10);
    for (const QJsonValue label : pointLabels) EXPECT_EQ(label.toString().size(), 32767);

    const CliRun labels = RunCli({"results", file, "--labels", "--settings", Settings()});
    ASSERT_EQ(labels.exitCode, 0) << labels.err.left(200).toStdString();
    const std::optional<QJsonObject> doc = JsonObject(labels.out);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["systems"][0]["labels"]["SystemIdLabel"].toString(), mb.left(45));
}

// The page count of a PDF, read by pdfinfo.
int PdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST_F(Cli, ReportWritesEveryFormat) {
    struct Case {
        const char* format;
        QStringList files;
        QByteArray magic;
    };
    // The full report of one system: the summary, the system data and three chart pages.
    const std::vector<Case> cases = {
        {"pdf", {"r.pdf"}, "%PDF-"},
        {"rtf", {"r.rtf"}, "{\\rtf1"},
        {"html", {"r.html"}, "<!DOCTYPE html>"},
        {"gif", {"r_1.gif", "r_2.gif", "r_3.gif", "r_4.gif", "r_5.gif"}, "GIF89a"},
        {"bmp", {"r_1.bmp", "r_2.bmp", "r_3.bmp", "r_4.bmp", "r_5.bmp"}, "BM"},
        {"jpg", {"r_1.jpg", "r_2.jpg", "r_3.jpg", "r_4.jpg", "r_5.jpg"}, "\xFF\xD8\xFF"},
        {"tif", {"r.tif"}, "II*"},
    };
    const QString project = Write("fan.KRVLEProj", FanProjectLines());
    for (const Case& c : cases) {
        const QString out = dir.filePath(QStringLiteral("r.") + c.format);
        const CliRun r =
            RunCli({"report", project, "--out", out, "--format", c.format, "--settings", Settings()});
        ASSERT_EQ(r.exitCode, 0) << c.format << ": " << r.err.toStdString();
        // Not a terminal: no progress line, stderr stays empty.
        EXPECT_EQ(r.err, QString()) << c.format;
        QStringList written;
        for (const QString& file : c.files) {
            const QString path = dir.filePath(file);
            written << path;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            EXPECT_TRUE(f.read(c.magic.size()) == c.magic) << file.toStdString();
        }
        EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), written) << c.format;
    }
    EXPECT_EQ(PdfPages(dir.filePath("r.pdf")), 5);
}

// On a terminal the pages are counted on one line, rewritten in place, with the time left; the
// line ends once the report is written.
TEST_F(Cli, ReportProgressOnATerminalIsOneLine) {
    const QString project = Write("fan.KRVLEProj", FanProjectLines());
    const auto [seen, exitCode] =
        RunCliOnTerminal({"report", project, "--out", dir.filePath("r.pdf"), "--settings", Settings()});
    ASSERT_EQ(exitCode, 0) << seen.toStdString();
    const QString text = QString::fromLocal8Bit(seen).remove(QLatin1Char('\r')); // the terminal's own
    EXPECT_EQ(QString::fromLocal8Bit(seen).count(QLatin1Char('\n')), 1) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith('\n')) << seen.toStdString();
    const QStringList frames = QString::fromLocal8Bit(seen).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    ASSERT_GE(frames.size(), 5) << seen.toStdString();
    EXPECT_TRUE(frames[0].contains(QRegularExpression("^page 1 of 5, [0-9:]+ (s|min) left")))
        << frames[0].toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("page 5 of 5 *\n$"))) << text.toStdString();
}

TEST_F(Cli, ReportOptionsChooseThePages) {
    struct Case {
        QStringList options;
        int pages;
    };
    const std::vector<Case> cases = {
        {{}, 5},
        {{"--summary"}, 1},
        {{"--full", "--graphs", "1,3,5"}, 4},
        {{"--no-system-data"}, 4},
        {{"--no-charts"}, 2},
        {{"--graphs", "6", "--no-system-data"}, 2},
    };
    const QString project = Write("fan.KRVLEProj", FanProjectLines());
    for (const Case& c : cases) {
        const QString out = dir.filePath("r.pdf");
        const CliRun r =
            RunCli(QStringList{"report", project, "--out", out, "--settings", Settings()} + c.options);
        ASSERT_EQ(r.exitCode, 0) << c.options.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(PdfPages(out), c.pages) << c.options.join(' ').toStdString();
    }
}

TEST_F(Cli, ReportErrorsAreOneLine) {
    const QString project = Write("fan.KRVLEProj", FanProjectLines());
    const QString out = dir.filePath("r.pdf");
    for (const QStringList& options :
         std::vector<QStringList>{{},
                                  {"--out"},
                                  {"--out", out, "--format", "png"},
                                  {"--out", out, "--summary", "--full"},
                                  {"--out", out, "--summary", "--no-charts"},
                                  {"--out", out, "--no-system-data", "--no-charts"},
                                  {"--out", out, "--graphs", "0,7"},
                                  {"--out", out, "--graphs", "1,1"}}) {
        const CliRun r = RunCli(QStringList{"report", project} + options);
        EXPECT_EQ(r.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("vantoro-cli: ")) << options.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Usage:")) << options.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));

    const CliRun folder =
        RunCli({"report", project, "--out", dir.filePath("missing/r.pdf"), "--settings", Settings()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.contains(QRegularExpression("^vantoro-cli: cannot write .*missing/r\\.pdf.*\\n$",
                                                       QRegularExpression::MultilineOption)))
        << folder.err.toStdString();

    // A FIFO or a folder at --out stays what it is: the report is refused in one line, nothing written.
    const QString fifo = dir.filePath("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    for (const QString& target : {fifo, dir.filePath("folder.pdf")}) {
        const CliRun r = RunCli({"report", project, "--out", target, "--settings", Settings()});
        EXPECT_EQ(r.exitCode, 1) << target.toStdString();
        EXPECT_EQ(r.err, "vantoro-cli: cannot write " + target + ": not a regular file\n");
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFileInfo(target).isFile());
    }

    QStringList empty = FanProjectLines();
    const int start = empty.indexOf("[SYSTEM ITEM START]");
    empty.erase(empty.begin() + start, empty.begin() + empty.indexOf("[SYSTEM ITEM END]") + 1);
    const CliRun none =
        RunCli({"report", Write("empty.KRVLEProj", empty), "--out", out, "--settings", Settings()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("vantoro-cli: Project does not contain any systems."))
        << none.err.toStdString();
}

// ---- results as CSV and as a workbook -----------------------------------------------------

// A German locale (',' as decimal mark) compiled into `folder`, for LOCPATH: the machine need not
// have it installed.
std::map<QString, QString> GermanLocale(const QString& folder) {
    EXPECT_TRUE(QDir().mkpath(folder));
    RunTool(QStringLiteral("localedef"),
            {"-i", "de_DE", "-f", "UTF-8", QDir(folder).filePath("de_DE.UTF-8")});
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath("de_DE.UTF-8")).isDir());
    return {{"LOCPATH", folder}, {"LC_ALL", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}};
}

// The records of a CSV with the column of each header.
struct CsvTable {
    std::vector<CsvRecord> records;
    std::map<QString, size_t> columns;
    const CsvField& At(size_t row, const QString& header) const {
        const auto c = columns.find(header);
        EXPECT_NE(c, columns.end()) << header.toStdString();
        static const CsvField none;
        return c == columns.end() ? none : records[row][c->second];
    }
};

std::optional<CsvTable> ReadTable(const QByteArray& bytes, const QByteArray& lineEnd = "\r\n") {
    const auto records = ReadCsv(bytes, lineEnd);
    if (!records || records->empty()) return std::nullopt;
    CsvTable table{*records, {}};
    for (size_t c = 0; c < table.records[0].size(); ++c) table.columns[table.records[0][c].Text] = c;
    return table;
}

double NumberOf(const CsvField& field) {
    bool ok = false;
    const double value = field.Text.toDouble(&ok);
    EXPECT_TRUE(ok && !field.Quoted) << "not a number: " << field.Text.toStdString();
    return value;
}

TEST_F(Cli, ResultsCsvHasTheFiguresOfTheJsonInAnyLocale) {
    QStringList fan = FanProjectLines();
    fan[fan.indexOf("APP=Supply fan")] = "APP=Supply \"fan\", hall 2";
    const std::map<QString, QString> german = GermanLocale(dir.filePath("locales"));
    for (const QString& file :
         {Write("fan.KRVLEProj", fan), QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj")}) {
        SCOPED_TRACE(file.toStdString());
        const CliRun json = RunCli({"results", file, "--json", "--settings", Settings()});
        ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
        const std::optional<QJsonObject> doc = JsonObject(json.out);
        ASSERT_TRUE(doc);
        const CliRun csv = RunCli({"results", file, "--csv", "--settings", Settings()}, german);
        ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
        EXPECT_TRUE(csv.err.isEmpty()) << csv.err.toStdString();
        const std::optional<CsvTable> table = ReadTable(csv.out.toUtf8());
        ASSERT_TRUE(table) << csv.out.left(400).toStdString();

        const QJsonArray systems = (*doc)["systems"].toArray();
        ASSERT_EQ(table->records.size(), size_t(systems.size()) + 1);
        const QString money = (*doc)["currencySymbol"].toString();
        const bool kw = (*doc)["metricPower"].toBool();
        for (size_t row = 1; row < table->records.size(); ++row) {
            const int k = int(NumberOf(table->At(row, "No.")));
            const QJsonObject system = systems[k - 1].toObject();
            ASSERT_EQ(system["index"].toInt(), k);
            const QJsonObject inputs = system["inputs"].toObject();
            const QJsonArray columns = system["columns"].toArray();
            const QJsonObject present = columns[2].toObject(), drive = columns[0].toObject();
            const double quantity = inputs["Quantity"].toDouble();
            EXPECT_EQ(table->At(row, "System").Text, system["displayName"].toString());
            EXPECT_EQ(NumberOf(table->At(row, "Quantity")), quantity);
            // Inputs are single precision: the same float.
            EXPECT_EQ(float(NumberOf(table->At(row, kw ? "Motor power (kW)" : "Motor power (HP)"))),
                      float(inputs[kw ? "MotorKw" : "MotorHp"].toDouble()));
            EXPECT_EQ(float(NumberOf(table->At(row, "Utility rate (" + money + "/kWh)"))),
                      float(inputs["UtilityRate"].toDouble()));
            // Results to the last digit.
            EXPECT_EQ(NumberOf(table->At(row, "Operating hours (h/year)")), system["annualHours"].toDouble());
            EXPECT_EQ(NumberOf(table->At(row, "Present energy (kWh/year)")),
                      present["annualEnergy"].toDouble());
            EXPECT_EQ(NumberOf(table->At(row, "Drive energy (kWh/year)")), drive["annualEnergy"].toDouble());
            EXPECT_EQ(NumberOf(table->At(row, "Energy cost saved (" + money + "/year)")),
                      present["costSavings"].toDouble());
            EXPECT_EQ(NumberOf(table->At(row, "Total saved (" + money + "/year)")),
                      present["totalSavings"].toDouble());
            EXPECT_EQ(NumberOf(table->At(row, "Net cash flow 5 years, all units (" + money + ")")),
                      present["byYear"]["net"][6].toDouble() * quantity);
            if (present["payback"].toString() == "inf")
                EXPECT_EQ(table->At(row, "Payback (years)").Text, "Never");
            else
                EXPECT_EQ(NumberOf(table->At(row, "Payback (years)")), present["payback"].toDouble());
        }
    }
}

TEST_F(Cli, ResultsWorkbookHoldsTheCsvFiguresAsNumbers) {
    const QString project = QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj");
    const QString out = dir.filePath("results.xlsx");
    const CliRun written = RunCli({"results", project, "--xlsx", out, "--settings", Settings()});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(written.out, out + "\n");
    EXPECT_TRUE(written.err.isEmpty()) << written.err.toStdString();
    const CliRun csv = RunCli({"results", project, "--csv", "--settings", Settings()});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const std::optional<CsvTable> expected = ReadTable(csv.out.toUtf8());
    ASSERT_TRUE(expected);

    // The systems sheet as a spreadsheet reads it: raw values, every text cell in quotes.
    const QString profile = QUrl::fromLocalFile(dir.filePath("office-profile")).toString();
    RunTool("soffice", {"-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,-1",
                        "--outdir", dir.filePath("office"), out});
    QFile sheet(dir.filePath("office/results-Systems.csv"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QByteArray bytes = sheet.readAll();
    if (!bytes.endsWith('\n')) bytes += '\n';
    const std::optional<CsvTable> office = ReadTable(bytes, "\n");
    ASSERT_TRUE(office);
    ASSERT_EQ(office->records.size(), expected->records.size());
    for (size_t r = 0; r < expected->records.size(); ++r) {
        ASSERT_EQ(office->records[r].size(), expected->records[r].size()) << r;
        for (size_t c = 0; c < expected->records[r].size(); ++c) {
            const CsvField& want = expected->records[r][c];
            const CsvField& got = office->records[r][c];
            bool number = false;
            const double value = want.Text.toDouble(&number);
            if (number && r > 0) {
                const double read = NumberOf(got); // a spreadsheet keeps 15 digits
                EXPECT_LE(std::fabs(read - value), 1e-13 * std::max(1.0, std::fabs(value))) << r << "," << c;
            } else {
                EXPECT_EQ(got.Text, want.Text) << r << "," << c;
            }
        }
    }
    // The other two sheets are there.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("office/results-Duty Points.csv")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("office/results-Project.csv")));
}

TEST_F(Cli, ResultsWorkbookErrorsAreOneLineAndLeaveNoFile) {
    const QString project = Write("fan.KRVLEProj", FanProjectLines());
    for (const QStringList& options : std::vector<QStringList>{{"--xlsx"},
                                                               {"--csv", "--json"},
                                                               {"--xlsx", dir.filePath("a.xlsx"), "--csv"},
                                                               {"--csv", "--labels"}}) {
        const CliRun r = RunCli(QStringList{"results", project, "--settings", Settings()} + options);
        EXPECT_EQ(r.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("vantoro-cli: ")) << r.err.toStdString();
    }
    const QString out = dir.filePath("missing/r.xlsx");
    const CliRun r = RunCli({"results", project, "--xlsx", out, "--settings", Settings()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("vantoro-cli: cannot write " + out + ": ")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a.xlsx")));
}

// An export killed at any moment leaves beside the person's files nothing, or the finished workbook.
TEST_F(Cli, AKilledWorkbookExportLeavesNoPartOfItBehind) {
    const QString project = ProjectOf250Systems();
    const QString folder = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = QDir(folder).filePath("r.xlsx");
    // The moments only spread the kill over the export; whatever it hits, the folder must look the same.
    for (int moment : {10, 40, 80, 160, 320, 640}) {
        SCOPED_TRACE(moment);
        QFile::remove(out);
        QProcess p;
        p.start(QStringLiteral(VANTORO_CLI), {"results", project, "--xlsx", out, "--settings", Settings()});
        ASSERT_TRUE(p.waitForStarted(10000));
        QThread::msleep(moment);
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_TRUE(left.isEmpty() || left == QStringList{"r.xlsx"}) << left.join(", ").toStdString();
        if (left.contains("r.xlsx")) {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().right(64).contains("PK\x05\x06")); // a whole zip: its last record
        }
    }
}

// A picture report killed while its pages are written leaves the older set of pages whole; the next
// export of the name puts its own set in place of it and leaves nothing of the killed one.
TEST_F(Cli, AKilledPictureReportLeavesTheOlderSetWhole) {
    // A thousand pages: every kill below lands while pages are still being written.
    const QString big = ProjectOf250Systems();
    const QString folder = dir.filePath("pages");
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList older;
    for (int page = 1; page <= 40; ++page) {
        older << QStringLiteral("p_%1.gif").arg(page, 2, 10, QLatin1Char('0'));
        QFile f(QDir(folder).filePath(older.last()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    const QString target = QDir(folder).filePath("p.gif");
    for (int moment : {20, 100, 400, 1000}) {
        SCOPED_TRACE(moment);
        QProcess p;
        p.start(QStringLiteral(VANTORO_CLI),
                {"report", big, "--format", "gif", "--out", target, "--settings", Settings()});
        ASSERT_TRUE(p.waitForStarted(10000));
        QThread::msleep(moment);
        p.kill();
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), older);
        for (const QString& name : older) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("older")) << name.toStdString();
        }
    }

    const CliRun done = RunCli({"report", QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj"),
                                "--format", "gif", "--out", target, "--settings", Settings()});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_FALSE(left.isEmpty());
    // Only the new pages: no page of the older set, and no folder of the killed exports.
    for (const QString& name : left) {
        EXPECT_TRUE(name.startsWith("p_") && name.endsWith(".gif")) << name.toStdString();
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(f.read(4), QByteArray("GIF8")) << name.toStdString();
    }
    EXPECT_EQ(left.size(), done.out.count('\n'));
}

} // namespace
