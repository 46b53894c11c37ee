#include "measurements/LogTable.h"

#include "measurements/LogReaders.h"
#include "measurements/Timestamps.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Measurements {

namespace {

std::string_view TrimSpaces(std::string_view s) {
    // Also the no-break space some exports put between a number and its unit.
    auto space = [](std::string_view t, bool front) {
        if (t.empty()) return std::size_t(0);
        const char c = front ? t.front() : t.back();
        if (c == ' ' || c == '\t' || c == '\r') return std::size_t(1);
        if (t.size() >= 2 && (front ? t.substr(0, 2) : t.substr(t.size() - 2)) == "\xC2\xA0")
            return std::size_t(2);
        return std::size_t(0);
    };
    for (std::size_t n = space(s, true); n; n = space(s, true)) s.remove_prefix(n);
    for (std::size_t n = space(s, false); n; n = space(s, false)) s.remove_suffix(n);
    return s;
}

bool IsNumberOrTime(std::string_view field, char decimalMark) {
    double v = 0;
    return ParseLogNumber(field, decimalMark, v) || LooksLikeTimestamp(field);
}

// The decimal mark of the sample: "," when a field reads only with it, "." otherwise.
char FindDecimalMark(const Detail::SampleRows& sample, char delimiter) {
    if (delimiter == ',') return '.';
    int comma = 0, point = 0;
    for (const auto& row : sample.Rows) {
        for (const std::string& f : row) {
            double v = 0;
            if (LooksLikeTimestamp(f)) continue;
            const bool readsPoint = ParseLogNumber(f, '.', v);
            const bool readsComma = ParseLogNumber(f, ',', v);
            if (readsComma && !readsPoint) ++comma;
            if (readsPoint && !readsComma && f.find('.') != std::string::npos) ++point;
        }
    }
    return comma > point ? ',' : '.';
}

// A header when the first row holds no number and no time and a later row does.
bool FindHeader(const Detail::SampleRows& sample, char decimalMark) {
    if (sample.Rows.size() < 2) return false;
    for (const std::string& f : sample.Rows.front()) {
        if (IsNumberOrTime(f, decimalMark)) return false;
    }
    for (std::size_t r = 1; r < sample.Rows.size(); ++r) {
        for (const std::string& f : sample.Rows[r]) {
            if (IsNumberOrTime(f, decimalMark)) return true;
        }
    }
    return false;
}

void FillPreview(const Detail::SampleRows& sample, bool header, LogPreview& preview) {
    std::size_t columns = 0;
    for (const auto& row : sample.Rows) columns = std::max(columns, row.size());
    preview.Columns.clear();
    for (std::size_t c = 0; c < columns; ++c) {
        QString name;
        if (header && c < sample.Rows.front().size())
            name = QString::fromStdString(sample.Rows.front()[c]).trimmed();
        if (name.isEmpty()) name = QStringLiteral("Column %1").arg(c + 1);
        preview.Columns.push_back(name);
    }
    preview.FirstRows.clear();
    preview.FirstLines.clear();
    for (std::size_t r = header ? 1 : 0;
         r < sample.Rows.size() && int(preview.FirstRows.size()) < kPreviewRows; ++r) {
        preview.FirstRows.push_back(sample.Rows[r]);
        preview.FirstLines.push_back(sample.Lines[r]);
    }
}

} // namespace

QString LogFileName(const QString& path) {
    return QFileInfo(path).fileName();
}

bool ParseLogNumber(std::string_view field, char decimalMark, double& value) {
    std::string_view s = TrimSpaces(field);
    if (!s.empty() && s.back() == '%') s = TrimSpaces(s.substr(0, s.size() - 1));
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.size() > 64) return false;
    char buffer[65];
    std::size_t n = 0;
    for (char c : s) {
        if (c == decimalMark)
            c = '.';
        else if (c == '.' || c == ',')
            return false;
        buffer[n++] = c;
    }
    const auto [end, ec] = std::from_chars(buffer, buffer + n, value);
    return ec == std::errc() && end == buffer + n && std::isfinite(value);
}

namespace Detail {

bool OpenRegularFile(const QString& path, QFile& file, std::int64_t maxBytes, LogError& error) {
    const QString name = LogFileName(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        error = {QStringLiteral("%1: the file does not exist.").arg(name), 0};
        return false;
    }
    if (!info.isFile()) {
        error = {QStringLiteral("%1: not a regular file.").arg(name), 0};
        return false;
    }
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) ::close(fd);
        error = {QStringLiteral("%1: the file cannot be read.").arg(name), 0};
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = {QStringLiteral("%1: the file cannot be read.").arg(name), 0};
        return false;
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
        error = {QStringLiteral("%1: the file cannot be read.").arg(name), 0};
        return false;
    }
#endif
    if (file.size() > maxBytes) {
        error = {QStringLiteral("%1: the file is larger than %2 MB.").arg(name).arg(maxBytes / (1024 * 1024)),
                 0};
        return false;
    }
    if (file.size() == 0) {
        error = {QStringLiteral("%1: the file is empty.").arg(name), 0};
        return false;
    }
    return true;
}

} // namespace Detail

bool PreviewLog(const QString& path, const LogLayout& layout, LogPreview& preview, LogError& error) {
    QFile file;
    if (!Detail::OpenRegularFile(path, file, kMaxLogBytes, error)) return false;
    preview = LogPreview{};
    Detail::SampleRows sample;
    if (Detail::IsWorkbook(file)) {
        preview.Workbook = true;
        bool cancelled = false;
        const RowSink keep = [&](const LogRow& row) {
            sample.Rows.emplace_back(row.Fields, row.Fields + row.Count);
            sample.Lines.push_back(row.Line);
            return int(sample.Rows.size()) <= kPreviewRows;
        };
        if (!Detail::ReadWorkbookRows(file, path, preview.SheetName, keep, {}, cancelled, error))
            return false;
        preview.Layout = LogLayout{LogEncoding::Utf8, ',', '.', layout.Header};
    } else {
        preview.Layout = layout;
        if (!Detail::SampleText(file, path, preview.Layout, sample, error)) return false;
        if (preview.Layout.DecimalMark == 0)
            preview.Layout.DecimalMark = FindDecimalMark(sample, preview.Layout.Delimiter);
    }
    if (sample.Rows.empty()) {
        error = {QStringLiteral("%1: the file holds no rows.").arg(LogFileName(path)), 0};
        return false;
    }
    if (preview.Layout.Header == HeaderRow::Auto)
        preview.Layout.Header =
            FindHeader(sample, preview.Layout.DecimalMark) ? HeaderRow::Present : HeaderRow::Absent;
    FillPreview(sample, preview.Layout.Header == HeaderRow::Present, preview);
    return true;
}

bool ReadLogRows(const QString& path, const LogPreview& preview, const RowSink& sink,
                 const ReadProgress& progress, bool& cancelled, LogError& error) {
    cancelled = false;
    QFile file;
    if (!Detail::OpenRegularFile(path, file, kMaxLogBytes, error)) return false;
    const bool skipHeader = preview.Layout.Header == HeaderRow::Present;
    if (Detail::IsWorkbook(file)) {
        bool first = true;
        const RowSink data = [&](const LogRow& row) {
            if (first && skipHeader) {
                first = false;
                return true;
            }
            first = false;
            return sink(row);
        };
        QString sheet;
        return Detail::ReadWorkbookRows(file, path, sheet, data, progress, cancelled, error);
    }
    return Detail::ReadTextRows(file, path, preview.Layout, skipHeader, sink, progress, cancelled, error);
}

} // namespace Measurements
