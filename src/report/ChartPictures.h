#pragma once

// The chart pictures that the report places on its pages, written as SVG files, and the options the
// person chose under the form's charts, which the pictures show as the charts stand.

#include "report/ChartDraw.h"

#include <QSize>
#include <QString>

class Session;
struct ChartChoices;

inline constexpr int kPaybackGraph = 1;        // PaybackChart1
inline constexpr int kProjectPaybackGraph = 7; // PaybackChart2

// "001VNT.svg" .. "007VNT.svg": the picture of report graph number 1..7.
QString ChartPictureName(int graphNumber);

// The chart of report graph number 1..7 with the chosen "Show values:" item and, for the payback
// charts, the chosen "X-axis Max:".
void ApplyChartChoices(ChartData& chart, int graphNumber, const ChartChoices& choices);
// Every chart of the set by its graph number.
void ApplyChartChoices(SystemCharts& charts, const ChartChoices& choices);

// The six charts of system k and the project payback chart, each as its graph number's picture in
// folder, overwriting older files, with the session's chart choices. The first failure stops the
// remaining writes; false then. The names are known in advance, so `folder` must be one that only
// this user can write to.
bool Save_Chart_Pictures(Session& session, int k, const QString& folder,
                         const QSize& size = kChartPictureSize);
