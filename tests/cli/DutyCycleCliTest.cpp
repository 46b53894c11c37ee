// `vantoro-cli duty-cycle` as a person runs it on a trend log: the shares, the summary, the errors.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DutyRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class DutyCycleCli : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static DutyRun Run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(VANTORO_CLI), QStringList{QStringLiteral("duty-cycle")} + args);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QTemporaryDir dir_;
};

// Speed in %, one row refused; 30 min at 74.6 % and 20 min at 30 %.
const char kLog[] = "Zeit;Drehzahl\n01.02.2024 00:00;74,6\n01.02.2024 00:10;aus\n01.02.2024 00:30;30\n"
                    "01.02.2024 00:40;30\n01.02.2024 00:50;30\n";

TEST_F(DutyCycleCli, PrintsSharesOnTheStandardPointsAndTheSummary) {
    const DutyRun r = Run({Write(QStringLiteral("log.csv"), kLog), QStringLiteral("--time"),
                           QStringLiteral("Zeit"), QStringLiteral("--value"), QStringLiteral("Drehzahl"),
                           QStringLiteral("--kind"), QStringLiteral("speed")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("    70      60      0.50\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("    30      40      0.33\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("Rows read: 4, refused: 1\n  line 3: the value \"aus\" is not a number\n")));
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("Span: 2024-02-01 00:00:00 to 2024-02-01 00:50:00 (0.83 hours)")));
}

TEST_F(DutyCycleCli, JsonOnTheGivenPointsWithAFullValue) {
    const QString log =
        Write(QStringLiteral("log.csv"),
              "t,q\n2024-01-01 00:00,180\n2024-01-01 01:00,180\n2024-01-01 02:00,90\n2024-01-01 03:00,0\n");
    const DutyRun r = Run({log, QStringLiteral("--time"), QStringLiteral("1"), QStringLiteral("--value"),
                           QStringLiteral("q"), QStringLiteral("--kind"), QStringLiteral("value"),
                           QStringLiteral("--full"), QStringLiteral("200"), QStringLiteral("--points"),
                           QStringLiteral("90,45"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(doc[QStringLiteral("points")].toArray(), (QJsonArray{90, 45, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(doc[QStringLiteral("shares")].toArray(), (QJsonArray{67, 33, 0, 0, 0, 0, 0, 0, 0, 0}));
    const QJsonObject summary = doc[QStringLiteral("summary")].toObject();
    EXPECT_EQ(summary[QStringLiteral("rowsRead")].toInt(), 4);
    EXPECT_EQ(summary[QStringLiteral("runningHours")].toDouble(), 3.0);
    EXPECT_EQ(summary[QStringLiteral("maximum")].toDouble(), 180.0);
}

TEST_F(DutyCycleCli, ErrorsNameTheFileAndLineAndExitNonZero) {
    const QString off = Write(QStringLiteral("off.csv"), "t,q\n2024-01-01 00:00,0\n2024-01-01 01:00,0\n");
    const struct {
        QStringList args;
        int exitCode;
        QString err;
    } cases[] = {
        {{off, QStringLiteral("--time"), QStringLiteral("t"), QStringLiteral("--value"), QStringLiteral("q"),
          QStringLiteral("--kind"), QStringLiteral("flow")},
         1,
         QStringLiteral("vantoro-cli: off.csv: the log has no running time: from line 2 to line 3")},
        {{dir_.filePath(QStringLiteral("none.csv")), QStringLiteral("--time"), QStringLiteral("t"),
          QStringLiteral("--value"), QStringLiteral("q"), QStringLiteral("--kind"), QStringLiteral("flow")},
         1,
         QStringLiteral("vantoro-cli: none.csv: the file does not exist.")},
        {{off, QStringLiteral("--time"), QStringLiteral("t"), QStringLiteral("--value"), QStringLiteral("q"),
          QStringLiteral("--kind"), QStringLiteral("power")},
         2,
         QStringLiteral("vantoro-cli: --kind must be flow, speed or value")},
        {{off, QStringLiteral("--time"), QStringLiteral("t"), QStringLiteral("--value"), QStringLiteral("q"),
          QStringLiteral("--kind"), QStringLiteral("value")},
         2,
         QStringLiteral("vantoro-cli: --kind value needs --full")},
    };
    for (const auto& c : cases) {
        const DutyRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
