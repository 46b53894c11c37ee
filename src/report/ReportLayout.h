#pragma once

// The report's pages as positioned elements: texts, framed boxes of rows and cells, pictures,
// frames and rules, in millimetres from the top left corner of the printable area. One layout
// feeds every output: the painter (preview, printer, PDF, images), the rich-text and the HTML
// writers.

#include "report/ReportContent.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class ReportSource;
struct ChartData;

// US Letter with 10 mm margins.
inline constexpr double kPaperWidthMm = 215.9;
inline constexpr double kPaperHeightMm = 279.4;
inline constexpr double kMarginMm = 10.0;
inline constexpr double kContentWidthMm = kPaperWidthMm - 2 * kMarginMm;
inline constexpr double kContentHeightMm = kPaperHeightMm - 2 * kMarginMm;

namespace ReportStyle {
inline const QColor Accent{31, 78, 121};        // headings, box title bars
inline const QColor AccentLight{232, 238, 245}; // column headings
inline const QColor Border{142, 169, 193};
inline const QColor GridLine{217, 222, 228};
inline const QColor Caption{64, 64, 64};
inline const QColor Note{110, 110, 110};
inline const QColor FooterRule{160, 160, 160};
inline const QColor Co2Green{46, 139, 87};
} // namespace ReportStyle

struct ReportTextStyle {
    double Points = 9;
    bool Bold = false;
    bool Italic = false;
    QColor Colour = Qt::black;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignTop;
};

ReportTextStyle TextStyle(double points, bool bold = false, QColor colour = Qt::black,
                          Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

struct ReportCell {
    QString Text;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Bold = false;
    QColor Colour; // invalid: the box's text colour
    int Span = 1;  // columns taken
};

struct ReportRow {
    std::vector<ReportCell> Cells;
    bool Header = false;    // column headings: shaded and bold
    bool RuleAbove = false; // a line above a totals row
    double HeightMm = 4.8;
};

enum class ReportPictureKind { Chart, Image, MakerLogo, Co2Mark };

struct ReportElement {
    enum class Kind { Text, Box, Picture, Frame, Rule };
    Kind Type = Kind::Text;
    QString Name;        // the template object's name, where it has one
    QRectF Rect;         // mm
    bool Footer = false; // part of the page footer

    // Text
    QString Text;
    ReportTextStyle Style;

    // Box: a title bar, then rows of cells in columns of the given widths (mm)
    QString Title;
    std::vector<double> Columns;
    std::vector<ReportRow> Rows;

    // Picture
    ReportPictureKind Picture = ReportPictureKind::Chart;
    const ChartData* Chart = nullptr; // owned by the report source
    QImage Image;

    // Frame and rule
    QColor Line = ReportStyle::Border;
    QColor Fill; // invalid: none
    double LineMm = 0.3;
};

struct ReportPageLayout {
    int Kind = rpSummary;
    int Record = 0;
    int Number = 1; // 1-based
    int Count = 1;
    std::vector<ReportElement> Elements;
};

inline const QString kReportDisclaimer =
    QStringLiteral("This Energy Estimation is based on available data, KRVL Inc. assumes no responsibility "
                   "for the accuracy of the supplied data on this report.");
inline const QString kReportProgramName = QStringLiteral("Korvale Vantoro");

// The layout of page `kind` (1..5) for `record`, numbered `number` of `count`; invisible objects
// are left out.
ReportPageLayout BuildReportPage(ReportSource& source, int kind, int record, int number, int count);

// The height a box of these rows takes, title bar included.
double BoxHeightMm(const std::vector<ReportRow>& rows);
