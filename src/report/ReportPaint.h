#pragma once

// Paints report pages with QPainter, so that one page looks the same in the preview, on paper, in
// a PDF and in a picture. Sizes are taken from the sheet's rectangle on the device, texts are sized
// through the device's resolution, charts are drawn as vectors.

#include "report/ReportLayout.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

inline constexpr double kCellPaddingMm = 1.8; // left and right of the text in a box's cell

// Every output keeps one rule: a text with a digit is a figure, and a figure is never cut. A figure
// too wide for its room is set smaller until it fits whole.
bool IsReportFigure(const QString& text);
// The size in points at which the one line `text` fits `widthMm` in the report's font: `points` when
// it fits already, else the size that just fills the room.
double FittedPoints(const QString& text, double points, bool bold, double widthMm);

// Paints the page on the sheet `paper` (the whole US Letter sheet in the painter's coordinates).
void PaintReportPage(QPainter& painter, const ReportPageLayout& page, const QRectF& paper);

// The pixel size of a picture element at the given resolution.
QSize ReportPictureSize(const ReportElement& picture, double dotsPerInch);
// One picture element alone on a white image at the given resolution (rich text and HTML).
QImage RenderReportPicture(const ReportElement& picture, double dotsPerInch);

// A whole page as an image of the given resolution; white background, no alpha.
QImage RenderReportPageImage(const ReportPageLayout& page, double dotsPerInch);
// The same into `image`, whose memory is used again when it has the right size and no other owner.
void RenderReportPageImage(const ReportPageLayout& page, double dotsPerInch, QImage& image);

// An opaque image as PNG in the fewest colours that keep every pixel as it is: an 8-bit palette
// when it has at most 256 colours, else full colour; compressed for speed.
QByteArray ExactPng(const QImage& image);

// The image in at most 256 colours by median cut, each colour the one most of its pixels really
// have, so flat areas stay exact and only the shades of smoothed edges move; a null image on failure.
QImage ReducedPalette(const QImage& image);
// A PNG in 8-bit colours: exact when the image has at most 256 colours, else reduced as above.
QByteArray CompactPng(const QImage& image);
