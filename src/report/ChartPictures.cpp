#include "report/ChartPictures.h"

#include "report/ChartDraw.h"
#include "results/ChartData.h"
#include "settings/Session.h"

#include <QDir>
#include <QFileInfo>

QString ChartPictureName(int graphNumber) {
    return QStringLiteral("%1VNT.svg").arg(graphNumber, 3, 10, QLatin1Char('0'));
}

void ApplyChartChoices(ChartData& chart, int graphNumber, const ChartChoices& choices) {
    if (graphNumber < kFirstGraph || graphNumber > kLastGraph) return;
    ShowChartValues(chart, choices.ValueItems[size_t(graphNumber)]);
    if (graphNumber == kPaybackGraph) SetPaybackYears(chart, choices.PaybackYears);
    if (graphNumber == kProjectPaybackGraph) SetPaybackYears(chart, choices.ProjectPaybackYears);
}

void ApplyChartChoices(SystemCharts& charts, const ChartChoices& choices) {
    for (int graph = kFirstGraph; graph <= kLastGraph; ++graph)
        ApplyChartChoices(*ChartOfGraph(charts, graph), graph, choices);
}

bool Save_Chart_Pictures(Session& session, int k, const QString& folder, const QSize& size) {
    SystemCharts charts = Load_System_Charts(session, k);
    ApplyChartChoices(charts, session.ChartOptions);
    const QDir dir(folder);
    for (int graph = kFirstGraph; graph <= kLastGraph; ++graph) {
        const QString file = dir.filePath(ChartPictureName(graph));
        if (!SaveChartSvg(*ChartOfGraph(charts, graph), file, size) || QFileInfo(file).size() == 0)
            return false;
    }
    return true;
}
