// The life-cycle figures on the command line: `results --json` always carries them with the values
// it used, worked out again here from the five-year figures of the same document; the report has
// its "Life-Cycle Economics" page only when the settings turn it on.
#include "support/ToolOutput.h"

#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kProject = QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj");

class CliLifeCycle : public ::testing::Test {
protected:
    QString Settings(const QByteArray& text = {}) {
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QJsonObject Json(const QString& project, const QString& settings) {
        const CliRun r = RunCli({"results", project, "--json", "--settings", settings});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
    // The test project with the life-cycle keys in every item.
    QString ProjectWithKeys(const QByteArray& keys) {
        QFile in(kProject);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        bytes.replace("[SYSTEM ITEM END]", keys + "[SYSTEM ITEM END]");
        const QString path = dir.filePath(QStringLiteral("own.KRVLEProj"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// NPV of the present column's five-year figures: the investment and one-time rebates now, then the
// energy savings escalated every year, the demand savings and demand rebate in year 1, the yearly
// rebates every year; by the factors of docs/ECONOMICS.md.
double NpvOfColumn(const QJsonObject& column, int years, double d, double e, double maintenance) {
    const QJsonObject byYear = column["byYear"].toObject();
    auto at = [&](const char* row, int y) { return byYear[QLatin1String(row)].toArray()[y - 1].toDouble(); };
    const double oneTime = at("rebates", 1);
    const double yearly = at("rebates", 3);
    const double firstYear = at("rebates", 2) - oneTime - yearly;
    const double k = (1 + e) / (1 + d);
    const double upvStar = std::fabs(k - 1) < 1e-15 ? years : k * (1 - std::pow(k, years)) / (1 - k);
    const double upv = d == 0 ? years : (1 - std::pow(1 + d, -years)) / d;
    return -at("investment", 1) + oneTime + at("energySavings", 2) * upvStar +
           (at("demandSavings", 2) * (1 + e) + firstYear) / (1 + d) + (yearly - maintenance) * upv;
}

TEST_F(CliLifeCycle, JsonCarriesTheValuesUsedAndTheFigures) {
    struct Case {
        const char* name;
        QByteArray settings;
        QByteArray keys; // in every item of the project
        int years;
        double discount, escalation, maintenance;
        const char* valuesOf;
        const char* rates;
    };
    const Case cases[] = {
        {"defaults", {}, {}, 15, 0.05, 0.02, 0, "programSetup", "real"},
        {"Program Setup's",
         "[ECON]\nPERIOD=20\nDISCOUNT=7.5\nESCALATION=3\nMAINTENANCE=40\nNOMINAL=1\n",
         {},
         20,
         0.075,
         0.03,
         40,
         "programSetup",
         "nominal"},
        {"the project's", "[ECON]\nPERIOD=20\n", "LCP=8\r\nLCD=3\r\nLCE=0\r\nLCM=-25\r\nLCB=0\r\n", 8, 0.03,
         0, -25, "project", "real"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = c.keys.isEmpty() ? kProject : ProjectWithKeys(c.keys);
        const QJsonObject doc = Json(project, Settings(c.settings));
        const QJsonObject life = doc["lifeCycle"].toObject();
        EXPECT_EQ(life["periodYears"].toInt(), c.years);
        EXPECT_DOUBLE_EQ(life["discountRate"].toDouble(), c.discount);
        EXPECT_DOUBLE_EQ(life["escalation"].toDouble(), c.escalation);
        EXPECT_DOUBLE_EQ(life["maintenanceChange"].toDouble(), c.maintenance);
        EXPECT_EQ(life["rates"].toString(), QLatin1String(c.rates));
        EXPECT_EQ(life["valuesOf"].toString(), QLatin1String(c.valuesOf));

        const QJsonArray systems = doc["systems"].toArray();
        const QJsonArray figures = life["systems"].toArray();
        ASSERT_EQ(figures.size(), systems.size());
        double drives = 0;
        for (int i = 0; i < systems.size(); ++i) {
            const QJsonObject s = systems[i].toObject();
            const double quantity = s["inputs"]["Quantity"].toDouble();
            drives += quantity;
            const QJsonObject f = figures[i].toObject();
            EXPECT_EQ(f["index"].toInt(), i + 1);
            // The system's own columns are per unit; the life-cycle figures count all its units.
            const double npv = quantity * NpvOfColumn(s["columns"].toArray()[2].toObject(), c.years,
                                                      c.discount, c.escalation, c.maintenance);
            EXPECT_NEAR(f["netPresentValue"].toDouble(), npv, 1e-6 * std::max(1.0, std::fabs(npv))) << i;
            EXPECT_EQ(f["years"].toArray().size(), c.years + 1);
            EXPECT_TRUE(f["internalRate"].isDouble() || f["internalRate"].isNull());
            EXPECT_TRUE(f["discountedPayback"].isDouble() || f["discountedPayback"].isNull());
        }
        const double projectNpv = NpvOfColumn(doc["project"]["columns"].toArray()[2].toObject(), c.years,
                                              c.discount, c.escalation, c.maintenance * drives);
        EXPECT_NEAR(life["project"]["netPresentValue"].toDouble(), projectNpv,
                    1e-6 * std::max(1.0, std::fabs(projectNpv)));
    }
}

int PdfPages(const QString& pdf) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(CliLifeCycle, TheReportPageFollowsTheSummaryOnlyWhenTurnedOn) {
    for (const char* options : {"--summary", "--full"}) {
        SCOPED_TRACE(options);
        const QString off = dir.filePath(QStringLiteral("off.pdf"));
        const QString on = dir.filePath(QStringLiteral("on.pdf"));
        ASSERT_EQ(RunCli({"report", kProject, "--out", off, QLatin1String(options), "--settings", Settings()})
                      .exitCode,
                  0);
        ASSERT_EQ(RunCli({"report", kProject, "--out", on, QLatin1String(options), "--settings",
                          Settings("[ECON]\nPAGE=1\n")})
                      .exitCode,
                  0);
        const int pages = PdfPages(off);
        ASSERT_GT(pages, 0);
        EXPECT_EQ(PdfPages(on), pages + 1);
        EXPECT_FALSE(RunTool(QStringLiteral("pdftotext"), {off, QStringLiteral("-")}).contains("Life-Cycle"));
        const QString second =
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                     QStringLiteral("-layout"), on, QStringLiteral("-")});
        for (const char* text : {"Life-Cycle Economics", "Net Present Value", "Project Cash Flow by Year",
                                 "15 years at 5 % discount", "Page 2 of"})
            EXPECT_TRUE(second.contains(QLatin1String(text))) << text << "\n" << second.toStdString();
        const QString first = RunTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                       QStringLiteral("1"), on, QStringLiteral("-")});
        EXPECT_TRUE(first.contains(QLatin1String("Energy Savings Estimation")));
    }
}

} // namespace
