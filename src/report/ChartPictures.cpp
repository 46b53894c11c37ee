#include "report/ChartPictures.h"

#include "report/ChartDraw.h"
#include "results/ChartData.h"

#include <QDir>
#include <QFileInfo>

QString ChartPictureName(int graphNumber) {
    return QStringLiteral("%1VNT.svg").arg(graphNumber, 3, 10, QLatin1Char('0'));
}

bool Save_Chart_Pictures(Session& session, int k, const QString& folder, const QSize& size) {
    const SystemCharts charts = Load_System_Charts(session, k);
    const QDir dir(folder);
    for (int graph = kFirstGraph; graph <= kLastGraph; ++graph) {
        const QString file = dir.filePath(ChartPictureName(graph));
        if (!SaveChartSvg(*ChartOfGraph(charts, graph), file, size) || QFileInfo(file).size() == 0)
            return false;
    }
    return true;
}
