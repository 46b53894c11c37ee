// The detailed estimate on the command line: --detailed adds to results and report, and takes
// nothing away; a file's detailed keys shape it.
#include "CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "support/WorkedExampleKeys.h"

#include <gtest/gtest.h>

namespace {

QJsonObject Json(const QByteArray& out) {
    return QJsonDocument::fromJson(out).object();
}

// The document without what the detailed estimate adds.
QJsonObject WithoutDetailed(QJsonObject doc) {
    QJsonArray systems = doc["systems"].toArray();
    for (auto&& s : systems) {
        QJsonObject o = s.toObject();
        o.remove(QStringLiteral("detailed"));
        s = o;
    }
    doc["systems"] = systems;
    QJsonObject project = doc["project"].toObject();
    project.remove(QStringLiteral("detailed"));
    doc["project"] = project;
    return doc;
}

class DetailedCli : public ::testing::Test {
protected:
    // A booster pump with a static head of 40 of 100 ft and a minimum speed of 30 %.
    QString PumpProject() {
        const QStringList lines = QStringList{"[PROJECT]",
                                              "Plant B",
                                              "[POWER]",
                                              "HP",
                                              "[CURRENCY MODE]",
                                              "1",
                                              "[DIMENSION MODE]",
                                              "0",
                                              "[PROJECT-TYPE]",
                                              "0",
                                              "[SYSTEM ITEM START]",
                                              "APP=Booster",
                                              "ATP=1",
                                              "MHR=40.0",
                                              "FLW=0",
                                              "MHP=20.0",
                                              "MEF=95.0",
                                              "URT=0.10",
                                              "ART=0.10",
                                              "SPR=3000",
                                              "NSY=2"} +
                                  WorkedExampleScheduleKeys() +
                                  QStringList{"DHD=100.0", "MSP=30.0", "[SYSTEM ITEM END]", ""};
        const QString path = dir.filePath(QStringLiteral("pump.KRVLEProj"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1());
        return path;
    }
    QStringList Projects() {
        return {PumpProject(), QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj")};
    }
    QString Settings() const { return dir.filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir dir;
};

TEST_F(DetailedCli, JsonAddsAndTakesNothingAway) {
    for (const QString& project : Projects()) {
        SCOPED_TRACE(project.toStdString());
        const CliRun off = RunCli({"results", project, "--json", "--settings", Settings()});
        const CliRun on = RunCli({"results", project, "--json", "--detailed", "--settings", Settings()});
        ASSERT_EQ(off.exitCode, 0) << off.err.toStdString();
        ASSERT_EQ(on.exitCode, 0) << on.err.toStdString();
        EXPECT_FALSE(off.raw.contains("\"detailed\""));
        const QJsonObject doc = Json(on.raw);
        EXPECT_EQ(WithoutDetailed(doc), Json(off.raw));
        const QJsonObject first = doc["systems"].toArray()[0].toObject()["detailed"].toObject();
        EXPECT_EQ(first["speed"].toArray().size(), 10);
        const QJsonObject total = doc["project"].toObject()["detailed"].toObject();
        EXPECT_TRUE(total["summary"].toString().startsWith(QStringLiteral("Detailed estimate: ")));
        // Part-load losses and any static head only lower the savings.
        EXPECT_LT(total["energySavings"].toDouble(),
                  doc["project"]["columns"][2]["energySavings"].toDouble());
        EXPECT_GT(total["percentBelowStandard"].toDouble(), 0);
    }
}

// The pump's static head and minimum speed: at 10 % flow it runs at sqrt(0.4 + 0.6 x 0.01) = 63.7 %
// speed, above the 30 % minimum; the file's keys reach the estimate.
TEST_F(DetailedCli, TheFilesKeysShapeTheEstimate) {
    const CliRun on = RunCli({"results", PumpProject(), "--json", "--detailed", "--settings", Settings()});
    ASSERT_EQ(on.exitCode, 0) << on.err.toStdString();
    const QJsonObject pump = Json(on.raw)["systems"].toArray()[0].toObject();
    const QJsonObject d = pump["detailed"].toObject();
    EXPECT_EQ(d["inputs"]["DesignHead"].toDouble(), 100.0);
    EXPECT_EQ(d["inputs"]["MinSpeed"].toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(d["staticShare"].toDouble(), 0.4);
    EXPECT_NEAR(d["speed"].toArray()[9].toDouble(), 63.718129, 1e-5);
    EXPECT_NEAR(d["speed"].toArray()[5].toDouble(), 74.161985, 1e-5);
}

TEST_F(DetailedCli, CsvGainsColumnsAtTheEndOnly) {
    for (const QString& project : Projects()) {
        SCOPED_TRACE(project.toStdString());
        const CliRun off = RunCli({"results", project, "--csv", "--settings", Settings()});
        const CliRun on = RunCli({"results", project, "--csv", "--detailed", "--settings", Settings()});
        ASSERT_EQ(on.exitCode, 0) << on.err.toStdString();
        const QList<QByteArray> offLines = off.raw.split('\n');
        const QList<QByteArray> onLines = on.raw.split('\n');
        ASSERT_EQ(offLines.size(), onLines.size());
        EXPECT_TRUE(onLines[0].contains("Detailed energy saved"));
        for (int i = 0; i < offLines.size(); ++i) {
            const QByteArray base = offLines[i].chopped(offLines[i].endsWith('\r') ? 1 : 0);
            if (base.isEmpty()) continue;
            EXPECT_TRUE(onLines[i].startsWith(base + ',')) << i;
        }
    }
}

// The report's text without its chart pictures (the power and energy charts gain the detailed line).
QList<QByteArray> ReportLines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray html = f.readAll();
    for (qsizetype at; (at = html.indexOf("<svg")) >= 0;) {
        const qsizetype end = html.indexOf("</svg>", at);
        if (end < 0) break;
        html.remove(at, end + 6 - at);
    }
    return html.split('\n');
}

// The report's text with --detailed holds every line of the report without it, in order, and adds
// the system box and the summary line.
TEST_F(DetailedCli, ReportAddsTheSectionAndTheSummaryLine) {
    for (const QString& project : Projects()) {
        SCOPED_TRACE(project.toStdString());
        const QString offPath = dir.filePath(QStringLiteral("off.html"));
        const QString onPath = dir.filePath(QStringLiteral("on.html"));
        ASSERT_EQ(RunCli({"report", project, "--out", offPath, "--format", "html", "--settings", Settings()})
                      .exitCode,
                  0);
        ASSERT_EQ(RunCli({"report", project, "--out", onPath, "--format", "html", "--detailed", "--settings",
                          Settings()})
                      .exitCode,
                  0);
        const QList<QByteArray> off = ReportLines(offPath);
        const QList<QByteArray> on = ReportLines(onPath);
        EXPECT_FALSE(off.join().contains("Detailed estimate"));
        qsizetype at = 0;
        for (const QByteArray& line : off) {
            while (at < on.size() && on[at] != line) ++at;
            ASSERT_LT(at, on.size()) << "missing: " << line.toStdString();
            ++at;
        }
        const QByteArray all = on.join();
        EXPECT_TRUE(all.contains("Detailed estimate: "));
        EXPECT_TRUE(all.contains("% below the standard estimate"));
        EXPECT_TRUE(all.contains("Savings, payback:"));
    }
}

// The RTF report, which lays things out in table columns, carries every system's box too: the box stands
// beside the system's fields, not over them.
TEST_F(DetailedCli, TheRtfReportHasEverySystemsBox) {
    const QString path = dir.filePath(QStringLiteral("on.rtf"));
    ASSERT_EQ(RunCli({"report", QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj"), "--out",
                      path, "--format", "rtf", "--detailed", "--settings", Settings()})
                  .exitCode,
              0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_EQ(rtf.count("System Identification:"), 3);
    EXPECT_EQ(rtf.count("Energy saved:"), 3);
    EXPECT_EQ(rtf.count("Savings, payback:"), 3);
}

TEST_F(DetailedCli, OnlyResultsAndReportTakeIt) {
    const CliRun r = RunCli({"check", PumpProject(), "--detailed"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("unknown option \"--detailed\""))) << r.err.toStdString();
}

} // namespace
