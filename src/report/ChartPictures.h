#pragma once

// The chart pictures that the report places on its pages, written as SVG files.

#include "report/ChartDraw.h"

#include <QSize>
#include <QString>

class Session;

// "001VNT.svg" .. "007VNT.svg": the picture of report graph number 1..7.
QString ChartPictureName(int graphNumber);

// The six charts of system k and the project payback chart, each as its graph number's picture in
// folder, overwriting older files. The first failure stops the remaining writes; false then. The
// names are known in advance, so `folder` must be one that only this user can write to.
bool Save_Chart_Pictures(Session& session, int k, const QString& folder,
                         const QSize& size = kChartPictureSize);
