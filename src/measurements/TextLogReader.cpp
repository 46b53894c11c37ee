// Delimited text logs: the encoding and delimiter found from the first bytes, then the text split by
// libcsv line by line, so every row knows its line and no line grows past kMaxLineChars.

#include "measurements/LogReaders.h"

#include <QStringDecoder>

#include <csv.h>

#include <array>
#include <cstring>
#include <map>

namespace Measurements::Detail {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;
constexpr qint64 kSampleBytes = 64 * 1024;

// Bytes 0x80..0x9F of Windows-1252; the rest are Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Whether the bytes are UTF-8; a sequence cut off at the end of the sample counts as valid.
bool IsUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int follow = 0;
        if (c < 0x80)
            follow = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            follow = 1;
        else if ((c & 0xF0) == 0xE0)
            follow = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n) return true;
            if ((p[i + k] & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}

LogEncoding FindEncoding(const QByteArray& head) {
    if (head.startsWith("\xEF\xBB\xBF")) return LogEncoding::Utf8;
    if (head.startsWith("\xFF\xFE")) return LogEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF")) return LogEncoding::Utf16BE;
    // Text in UTF-16 without a mark: ASCII characters leave every other byte zero.
    qsizetype evenZeros = 0, oddZeros = 0;
    const qsizetype n = std::min<qsizetype>(head.size(), 4096);
    for (qsizetype i = 0; i < n; ++i) {
        if (head[i] == '\0') ++(i % 2 ? oddZeros : evenZeros);
    }
    if (oddZeros > n / 4 && evenZeros < n / 50) return LogEncoding::Utf16LE;
    if (evenZeros > n / 4 && oddZeros < n / 50) return LogEncoding::Utf16BE;
    return IsUtf8(head) ? LogEncoding::Utf8 : LogEncoding::Windows1252;
}

// Raw bytes to UTF-8 text, chunk by chunk; a byte-order mark at the start is dropped.
class Decoder {
public:
    explicit Decoder(LogEncoding encoding)
        : encoding_(encoding),
          utf16_(encoding == LogEncoding::Utf16BE ? QStringConverter::Utf16BE : QStringConverter::Utf16LE) {}

    void Decode(const char* data, qsizetype n, std::string& out) {
        out.clear();
        if (encoding_ == LogEncoding::Utf16LE || encoding_ == LogEncoding::Utf16BE) {
            const QString text = utf16_.decode(QByteArrayView(data, n));
            out = text.toStdString();
            return;
        }
        if (start_ && encoding_ == LogEncoding::Utf8 && n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
            data += 3;
            n -= 3;
        }
        start_ = false;
        if (encoding_ == LogEncoding::Windows1252) {
            out.reserve(std::size_t(n));
            for (qsizetype i = 0; i < n; ++i) {
                const auto c = static_cast<unsigned char>(data[i]);
                if (c < 0x80)
                    out.push_back(char(c));
                else
                    AppendUtf8(c < 0xA0 ? kCp1252High[c - 0x80] : char32_t(c), out);
            }
            return;
        }
        out.assign(data, std::size_t(n));
    }

private:
    LogEncoding encoding_;
    QStringDecoder utf16_;
    bool start_ = true;
};

// How often each candidate stands between fields; the most regular one wins, tab and semicolon first
// (a semicolon log with decimal commas holds commas too).
char FindDelimiter(const std::string& text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size() && lines.size() < 30;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        at = end + 1;
    }
    for (char candidate : {'\t', ';', ',', '|'}) {
        std::map<int, int> counts;
        for (std::string_view line : lines) {
            int count = 0;
            bool quoted = false;
            for (char c : line) {
                if (c == '"')
                    quoted = !quoted;
                else if (c == candidate && !quoted)
                    ++count;
            }
            ++counts[count];
        }
        int mode = 0, modeLines = 0;
        for (const auto& [count, n] : counts) {
            if (count > 0 && n > modeLines) mode = count, modeLines = n;
        }
        if (mode > 0 && modeLines * 5 >= int(lines.size()) * 4) return candidate;
    }
    return ',';
}

int IsSpace(unsigned char c) {
    return c == ' ';
}

// libcsv fed one line at a time; rows go to the sink with the line they started on.
class Splitter {
public:
    Splitter(char delimiter, const RowSink& sink, bool skipHeader) : sink_(sink), skipHeader_(skipHeader) {
        csv_init(&parser_, 0);
        csv_set_delim(&parser_, static_cast<unsigned char>(delimiter));
        csv_set_space_func(&parser_, IsSpace);
        fields_.resize(16);
    }
    ~Splitter() { csv_free(&parser_); }
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    // Feeds text; false when reading stops (error, or the sink said stop).
    bool Feed(const std::string& text) {
        std::size_t at = 0;
        while (at < text.size() && !stopped_) {
            const char* begin = text.data() + at;
            const void* nl = std::memchr(begin, '\n', text.size() - at);
            const std::size_t len =
                nl ? std::size_t(static_cast<const char*>(nl) - begin) + 1 : text.size() - at;
            lineChars_ += std::int64_t(len);
            if (lineChars_ > kMaxLineChars + 1) {
                tooLong_ = true;
                stopped_ = true;
                return false;
            }
            if (csv_parse(&parser_, begin, len, &Splitter::FieldEnd, &Splitter::RowEnd, this) != len) {
                parseError_ = true;
                stopped_ = true;
                return false;
            }
            if (nl) {
                ++line_;
                lineChars_ = 0;
            }
            at += len;
        }
        return !stopped_;
    }
    bool Finish() {
        if (!stopped_) csv_fini(&parser_, &Splitter::FieldEnd, &Splitter::RowEnd, this);
        return !stopped_;
    }

    std::int64_t Line() const { return line_; }
    bool TooLong() const { return tooLong_; }
    bool TooWide() const { return tooWide_; }
    bool ParseError() const { return parseError_; }
    bool SinkStopped() const { return sinkStopped_; }

private:
    static void FieldEnd(void* data, std::size_t len, void* self) {
        auto& s = *static_cast<Splitter*>(self);
        if (s.stopped_) return;
        if (s.count_ >= kMaxColumns) {
            s.tooWide_ = true;
            s.stopped_ = true;
            return;
        }
        if (s.count_ >= int(s.fields_.size())) s.fields_.resize(s.fields_.size() * 2);
        const char* text = static_cast<const char*>(data);
        s.fields_[std::size_t(s.count_++)].assign(text ? text : "", text ? len : 0);
        if (text) {
            for (const char* p = text;
                 (p = static_cast<const char*>(std::memchr(p, '\n', len - std::size_t(p - text)))); ++p)
                ++s.rowNewlines_;
        }
    }
    static void RowEnd(int, void* self) {
        auto& s = *static_cast<Splitter*>(self);
        const int count = s.count_;
        const std::int64_t rowLine = s.line_ - s.rowNewlines_;
        s.count_ = 0;
        s.rowNewlines_ = 0;
        if (s.stopped_) return;
        bool empty = true;
        for (int i = 0; i < count && empty; ++i) empty = s.fields_[std::size_t(i)].empty();
        if (empty) return;
        if (s.skipHeader_) {
            s.skipHeader_ = false;
            return;
        }
        if (!s.sink_(LogRow{rowLine, s.fields_.data(), count})) {
            s.sinkStopped_ = true;
            s.stopped_ = true;
        }
    }

    csv_parser parser_{};
    const RowSink& sink_;
    bool skipHeader_;
    std::vector<std::string> fields_;
    int count_ = 0;
    std::int64_t rowNewlines_ = 0;
    std::int64_t line_ = 1;
    std::int64_t lineChars_ = 0;
    bool stopped_ = false, sinkStopped_ = false, tooLong_ = false, tooWide_ = false, parseError_ = false;
};

bool SplitterError(const Splitter& s, const QString& path, LogError& error) {
    const QString name = LogFileName(path);
    if (s.TooLong()) {
        error = {QStringLiteral("%1: line %2 is longer than %3 characters.")
                     .arg(name)
                     .arg(s.Line())
                     .arg(kMaxLineChars),
                 s.Line()};
        return true;
    }
    if (s.TooWide()) {
        error = {
            QStringLiteral("%1: line %2 has more than %3 columns.").arg(name).arg(s.Line()).arg(kMaxColumns),
            s.Line()};
        return true;
    }
    if (s.ParseError()) {
        error = {QStringLiteral("%1: line %2 cannot be split into columns.").arg(name).arg(s.Line()),
                 s.Line()};
        return true;
    }
    return false;
}

} // namespace

bool SampleText(QFile& file, const QString& path, LogLayout& layout, SampleRows& sample, LogError& error) {
    const QByteArray head = file.read(kSampleBytes);
    if (head.isEmpty()) {
        error = {QStringLiteral("%1: the file cannot be read.").arg(LogFileName(path)), 0};
        return false;
    }
    if (layout.Encoding == LogEncoding::Auto) layout.Encoding = FindEncoding(head);
    Decoder decoder(layout.Encoding);
    std::string text;
    decoder.Decode(head.constData(), head.size(), text);
    // A line cut off at the end of the sample is left for the full read.
    if (!file.atEnd()) {
        const std::size_t last = text.rfind('\n');
        text.resize(last == std::string::npos ? 0 : last + 1);
    }
    if (layout.Delimiter == 0) layout.Delimiter = FindDelimiter(text);
    const RowSink keep = [&](const LogRow& row) {
        sample.Rows.emplace_back(row.Fields, row.Fields + row.Count);
        sample.Lines.push_back(row.Line);
        return int(sample.Rows.size()) <= kPreviewRows;
    };
    Splitter splitter(layout.Delimiter, keep, false);
    splitter.Feed(text);
    splitter.Finish();
    return !SplitterError(splitter, path, error);
}

bool ReadTextRows(QFile& file, const QString& path, const LogLayout& layout, bool skipHeader,
                  const RowSink& sink, const ReadProgress& progress, bool& cancelled, LogError& error) {
    cancelled = false;
    Decoder decoder(layout.Encoding);
    Splitter splitter(layout.Delimiter ? layout.Delimiter : ',', sink, skipHeader);
    const double size = double(std::max<qint64>(file.size(), 1));
    QByteArray raw(kChunkBytes, Qt::Uninitialized);
    std::string text;
    for (;;) {
        const qint64 got = file.read(raw.data(), kChunkBytes);
        if (got < 0) {
            error = {QStringLiteral("%1: the file cannot be read after line %2.")
                         .arg(LogFileName(path))
                         .arg(splitter.Line()),
                     splitter.Line()};
            return false;
        }
        if (got == 0) break;
        decoder.Decode(raw.constData(), got, text);
        if (!splitter.Feed(text)) break;
        if (progress && !progress(double(file.pos()) / size)) {
            cancelled = true;
            return true;
        }
    }
    splitter.Finish();
    if (SplitterError(splitter, path, error)) return false;
    cancelled = splitter.SinkStopped();
    return true;
}

} // namespace Measurements::Detail
