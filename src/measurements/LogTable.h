#pragma once

// A trend log read as a table: a header (or numbered columns), and rows of text fields handed on
// one by one with the line (text) or row (workbook) they came from, so that a year of one-minute
// data never has to sit in memory as text.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Measurements {

// Reads are bounded: a log larger than this, a longer line or more columns is refused.
inline constexpr std::int64_t kMaxLogBytes = std::int64_t(512) * 1024 * 1024;
inline constexpr std::int64_t kMaxWorkbookPartBytes = std::int64_t(1024) * 1024 * 1024;
inline constexpr int kMaxLineChars = 64 * 1024;
inline constexpr int kMaxColumns = 1024;
inline constexpr int kPreviewRows = 20;

enum class LogEncoding { Auto, Utf8, Utf16LE, Utf16BE, Windows1252 };
enum class HeaderRow { Auto, Present, Absent };

// How a text log is laid out; Auto (or 0) parts are found from the first lines.
struct LogLayout {
    LogEncoding Encoding = LogEncoding::Auto;
    char Delimiter = 0;   // ',', ';', '\t'
    char DecimalMark = 0; // '.' or ','
    HeaderRow Header = HeaderRow::Auto;
};

struct LogError {
    QString Message; // names the file, and the line when there is one
    std::int64_t Line = 0;
};

// What the first lines of a log show: the layout found, the column names and the first rows.
struct LogPreview {
    bool Workbook = false;
    LogLayout Layout;                                // every part decided
    QString SheetName;                               // workbooks: the sheet read
    std::vector<QString> Columns;                    // header texts, or "Column 1", ... without a header
    std::vector<std::vector<std::string>> FirstRows; // data rows as read (UTF-8)
    std::vector<std::int64_t> FirstLines;
};

// One data row: its line in the file (its row in a sheet) and its fields in UTF-8.
struct LogRow {
    std::int64_t Line = 0;
    const std::string* Fields = nullptr;
    int Count = 0;
    std::string_view Field(int i) const {
        return i >= 0 && i < Count ? std::string_view(Fields[i]) : std::string_view();
    }
};
// Return false to stop reading (a cancel).
using RowSink = std::function<bool(const LogRow& row)>;
// The share of the file read so far, 0..1; return false to cancel.
using ReadProgress = std::function<bool(double done)>;

// The preview of `path` under `layout` (its Auto parts found); false with `error` when the file
// cannot be read as a log.
bool PreviewLog(const QString& path, const LogLayout& layout, LogPreview& preview, LogError& error);

// Every data row of `path` (the header skipped) to `sink`, under the decided layout of a preview.
// False with `error` when the file cannot be read; a stop from the sink or the progress is
// reported as `cancelled` with no error.
bool ReadLogRows(const QString& path, const LogPreview& preview, const RowSink& sink,
                 const ReadProgress& progress, bool& cancelled, LogError& error);

// A field read as a number with the given decimal mark ("12.5", "12,5", "-3", "1e3", "55 %");
// false for anything else, an empty field included.
bool ParseLogNumber(std::string_view field, char decimalMark, double& value);

// The file's name as error texts show it.
QString LogFileName(const QString& path);

} // namespace Measurements
