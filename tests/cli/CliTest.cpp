// The command line as a user runs it: exit codes, the texts on stderr and the JSON document.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VANTORO_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// One 20 HP fan with an outlet damper; `edit` changes lines before the file is written.
QStringList FanProjectLines() {
    return {"[FILE INFO]",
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
            "NSY=1",
            "FTC=100,90,80,70,60,50,40,30,20,10;",
            "DTC=1,2,9,17,24,17,13,11,6,0;",
            "HPD=24",
            "DPW=7",
            "WPY=52",
            "HSL=0",
            "[SYSTEM ITEM END]",
            ""};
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

    QTemporaryDir dir;
};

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
    for (const QStringList& args : std::vector<QStringList>{{"--help"}, {"check", "--help"}, {"results", "--help"}}) {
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
    const CliRun r = RunCli({"results", Write("fan.KRVLEProj", FanProjectLines()), "--json", "--settings", Settings()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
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
        for (const char* row : {"driveCost", "installCost", "investment", "energySavings", "demandSavings", "rebates",
                                "totalSavings", "net"})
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

} // namespace
