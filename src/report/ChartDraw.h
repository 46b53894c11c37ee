#pragma once

// Draws chart data: on screen through the chart library (every use of it sits behind these
// functions), and on pages, pictures and files with our own painter code, which is what a report of
// a thousand charts can afford. Drawing needs the program's QApplication.

#include "results/ChartData.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QChart;
class QPainter;

inline const QColor kDriveColour{21, 180, 255};
inline constexpr QSize kChartPictureSize{800, 500};

QColor ChartColour(SeriesColour colour, int automaticIndex = 0);

// A chart for a chart view on screen; the caller owns it.
std::unique_ptr<QChart> MakeChart(const ChartData& data);

// Draws the chart into target as vector graphics on any painter: a report page, a printer, an image
// or an SVG file. Texts keep their size relative to the chart whatever the device's resolution.
void RenderChart(const ChartData& data, QPainter& painter, const QRectF& target);

// The chart on a white image.
QImage RenderChartImage(const ChartData& data, const QSize& size = kChartPictureSize);

// The chart as an SVG file of the given size; false when the file could not be written.
bool SaveChartSvg(const ChartData& data, const QString& fileName, const QSize& size = kChartPictureSize);
