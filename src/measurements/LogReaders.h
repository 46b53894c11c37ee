#pragma once

// The two kinds of log behind PreviewLog and ReadLogRows: delimited text and Excel workbooks.

#include "measurements/LogTable.h"

#include <QFile>

namespace Measurements::Detail {

// Opens `path` for reading when it is a regular file of at most `maxBytes`, without waiting on a
// pipe that was put in its place.
bool OpenRegularFile(const QString& path, QFile& file, std::int64_t maxBytes, LogError& error);

// Rows collected for a preview: the first rows of the file, header candidate included.
struct SampleRows {
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::int64_t> Lines;
};

bool SampleText(QFile& file, const QString& path, LogLayout& layout, SampleRows& sample, LogError& error);
bool ReadTextRows(QFile& file, const QString& path, const LogLayout& layout, bool skipHeader,
                  const RowSink& sink, const ReadProgress& progress, bool& cancelled, LogError& error);

bool IsWorkbook(QFile& file);
bool ReadWorkbookRows(QFile& file, const QString& path, QString& sheetName, const RowSink& sink,
                      const ReadProgress& progress, bool& cancelled, LogError& error);

} // namespace Measurements::Detail
