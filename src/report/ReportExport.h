#pragma once

// The export formats of the energy report: PDF, rich text, HTML and the pictures (GIF, BMP, JPEG,
// TIFF). A format that makes one file writes it under a temporary name and replaces the target
// only when everything was written; the picture formats except TIFF write one file per page.

#include "report/ReportDocument.h"
#include "report/ReportOptions.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

class MessageService;

inline const QString kOverwriteQuestion = QStringLiteral("File already exists. Overwrite?");
inline const QString kOverwriteManyQuestion = QStringLiteral("Files already exist. Overwrite?");
inline constexpr double kExportImageDpi = 150.0;
inline const QString kReportTitle = QStringLiteral("Energy Savings Report");

struct ExportRequest {
    ExportFormat Format = ExportFormat::Pdf;
    QString Path; // the file chosen; further pages of a picture format are numbered
    bool AskBeforeOverwrite = true;
    bool PrintOptimized = true; // PDF: pictures at full resolution
    double ImageDpi = kExportImageDpi;
    ReportProgress Progress;
};

struct ExportResult {
    OutputStatus Status = OutputStatus::Failed;
    QString Error;     // why it failed, in a few words
    QStringList Files; // the files written
    bool Ok() const { return Status == OutputStatus::Done; }
};

// The files an export of `pageCount` pages writes: the path itself for the single-file formats
// and for a one-page picture export, else "name_1.gif", "name_2.gif" ... beside it (numbers padded
// to the width of the page count).
QStringList ExportFileNames(const QString& path, ExportFormat format, int pageCount);

// The page files of an earlier export under the same name ("plant_01.gif" ... beside "plant.gif")
// that the new pages `files` do not replace: the new set removes them once it is in place.
QStringList OlderPageFiles(const QString& path, ExportFormat format, const QStringList& files);

// The question before `existing` (one file or more, as they will be written) are replaced: the
// question, then the files by their full paths, the first few of many.
QString OverwriteQuestion(const QStringList& existing);

// Lays out the report for the format (the rich-text export hides FRAME1) and writes it. When a
// file to be written exists and AskBeforeOverwrite is set, the question goes through `messages`;
// "No" ends the export as cancelled with nothing written. A target that exists and is no regular
// file (a device, a FIFO, a folder) or is a symbolic link fails the export before anything is written.
ExportResult ExportReport(ReportSource& source, const ExportRequest& request, MessageService& messages);

// The writers on an already laid out document.
OutputStatus WritePdf(const ReportDocument& document, QIODevice& device, bool printOptimized,
                      const ReportProgress& progress);
OutputStatus WriteRtf(const ReportDocument& document, QIODevice& device, const ReportProgress& progress);
OutputStatus WriteHtml(const ReportDocument& document, QIODevice& device, const ReportProgress& progress);
// One GIF picture (256 colours) of an image.
bool WriteGif(const QImage& image, QIODevice& device);
