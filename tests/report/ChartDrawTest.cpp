#include "support/ChartTestSession.h"

#include "report/ChartDraw.h"
#include "report/ChartPictures.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOptions.h"
#include "report/ReportPaint.h"

#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Charts draw through widgets' graphics items, which need a QApplication; the program has one, the
// test binary makes one unless some other environment already did.
class ChartApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) app_ = new QApplication(argc_, argv_);
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr)
            << "charts need a QApplication, not a QCoreApplication or QGuiApplication";
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[13] = "report_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kChartApplication =
    ::testing::AddGlobalTestEnvironment(new ChartApplication);

bool Near(QRgb pixel, const QColor& colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

int CountPixels(const QImage& image, const QColor& colour, int tolerance = 6) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += Near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChartPictures : public ChartSession {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString Picture(int graph) const { return QDir(folder_.path()).filePath(ChartPictureName(graph)); }

    QTemporaryDir folder_;
};

TEST_F(ChartPictures, SaveChartPicturesWritesSevenVectorPicturesOverOlderOnes) {
    {
        QFile stale(Picture(3));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("not a picture");
    }
    session_.Project.ReloadSystem(1);
    ASSERT_TRUE(Save_Chart_Pictures(session_, 1, folder_.path()));

    const char* names[] = {"001VNT.svg", "002VNT.svg", "003VNT.svg", "004VNT.svg",
                           "005VNT.svg", "006VNT.svg", "007VNT.svg"};
    for (int graph = 1; graph <= 7; ++graph) {
        SCOPED_TRACE(graph);
        EXPECT_EQ(ChartPictureName(graph), Q(names[graph - 1]));
        const QString path = Picture(graph);
        ASSERT_GT(QFileInfo(path).size(), 0);
        QSvgRenderer svg(path);
        EXPECT_TRUE(svg.isValid());
        EXPECT_FALSE(svg.defaultSize().isEmpty());
    }
    // Texts stay texts, escaped where the system's name needs it.
    EXPECT_TRUE(ReadAll(Picture(1)).contains("Simple Payback: &lt;No Name&gt;: 001"));
    EXPECT_TRUE(ReadAll(Picture(3)).contains("Power (kW)"));
}

TEST_F(ChartPictures, AFolderThatCannotBeWrittenStopsTheWritesWithoutAMessage) {
    session_.Project.ReloadSystem(1);
    const QString missing = QDir(folder_.path()).filePath(Q("missing"));
    EXPECT_FALSE(Save_Chart_Pictures(session_, 1, missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(ChartSession, BarsAreDrawnInTheDriveColourOnAWhiteChart) {
    const SystemCharts charts = Charts();
    const QImage duty = RenderChartImage(charts.Duty, QSize(640, 400));
    ASSERT_EQ(duty.size(), QSize(640, 400));
    EXPECT_EQ(QColor(duty.pixel(2, 2)), QColor(Qt::white));
    // The gradient ends in the drive colour at the foot of every bar.
    EXPECT_GT(CountPixels(duty, kDriveColour), 100);

    // Beside the drive, the present control takes another colour.
    const QImage power = RenderChartImage(charts.Power, QSize(640, 400));
    EXPECT_GT(CountPixels(power, kDriveColour), 50);
    EXPECT_GT(CountPixels(power, ChartColour(SeriesColour::Automatic, 0)), 50);

    // The payback charts are flat: a blue line over a red zero line.
    const QImage payback = RenderChartImage(charts.Payback, QSize(640, 400));
    EXPECT_GT(CountPixels(payback, ChartColour(SeriesColour::Blue), 0), 500);
    EXPECT_GT(CountPixels(payback, ChartColour(SeriesColour::Red), 0), 200);
    EXPECT_EQ(CountPixels(payback, kDriveColour), 0);
}

TEST_F(ChartSession, AChartKeepsItsProportionsOnADeviceOfAnyResolution) {
    const ChartData chart = Charts().Power;
    const QImage screen = RenderChartImage(chart, QSize(800, 500));
    QImage print(2400, 1500, QImage::Format_ARGB32);
    const int dotsPerMeter = int(288 / 0.0254);
    print.setDotsPerMeterX(dotsPerMeter);
    print.setDotsPerMeterY(dotsPerMeter);
    print.fill(Qt::white);
    QPainter painter(&print);
    RenderChart(chart, painter, QRectF(0, 0, 2400, 1500));
    painter.end();

    // Three times the resolution on three times the pixels: the same picture, only finer.
    const QImage reduced = print.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            differing += Near(screen.pixel(x, y), reduced.pixel(x, y), 64) ? 0 : 1;
    EXPECT_LT(differing, screen.width() * screen.height() / 50);
}

// The peak resident memory since the last reset, in kB; 0 where the system does not tell.
long PeakResidentKb() {
    QFile status(Q("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void ResetPeakResident() {
    QFile clear(Q("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5"); // resets VmHWM to the current size
}

TEST_F(ChartSession, ATitleThatFitsReachesTheChartUnchanged) {
    Fan().SetSystemName("Supply fan AHU-3 (\"north\" wing) & <roof>");
    SystemCharts charts = Charts();
    for (int graph = kFirstGraph; graph <= kLastGraph; ++graph) {
        const ChartData& chart = *ChartOfGraph(charts, graph);
        EXPECT_EQ(MakeChart(chart)->title(), chart.Title.toHtmlEscaped()) << graph;
    }
}

// The chart library elides titles at a cost that grows with the square of their length: a system
// name of a million characters must cost no more to draw than one that fills the chart's width.
TEST_F(ChartSession, AHugeSystemNameDrawsItsChartsAndReportPageInBoundedMemory) {
    Fan().SetSystemName(std::string(1000000, 'W'));
    session_.ProjectData.ProjectName = QString(1000000, QLatin1Char('P')); // the project payback chart's
    ResetPeakResident();
    const long before = PeakResidentKb();

    SystemCharts charts = Charts();
    for (int graph = kFirstGraph; graph <= kLastGraph; ++graph) {
        const ChartData& chart = *ChartOfGraph(charts, graph);
        ASSERT_GT(chart.Title.size(), 1000000) << graph;
        EXPECT_FALSE(RenderChartImage(chart).isNull()) << graph;
        // As the results step shows it: cut to what the widest chart could show.
        EXPECT_LE(MakeChart(chart)->title().size(), 1025) << graph;
    }
    ReportOptions options;
    ReportSource source(session_, options);
    const ReportDocument document(source);
    int pages = 0;
    for (int i = 0; i < document.PageCount(); ++i)
        if (document.PageKind(i) == rpSystemData || document.PageKind(i) == rpCharts1) {
            EXPECT_FALSE(RenderReportPageImage(document.Page(i), 96).isNull());
            ++pages;
        }
    EXPECT_GE(pages, 2); // the system's data and its charts

    const long grownKb = PeakResidentKb() - before;
    RecordProperty("PeakGrowthKb", std::to_string(grownKb));
    EXPECT_LT(grownKb, 200 * 1024);
}

} // namespace
