// The results sheets written out: an Excel workbook through libxlsxwriter, and CSV.
#include "results/ResultsWorkbook.h"

#include "files/ProjectFileCodec.h"
#include "results/OutputFiles.h"
#include "results/ResultsFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

namespace {

// Excel keeps at most this many characters in a cell.
constexpr int kMaxCellText = 32767;
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 40;
constexpr double kLineHeight = 15; // points per header line

// The shortest text that reads back as the same double, with "." whatever the locale.
QByteArray NumberText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, int(end - text));
}

// A text cut to what a cell holds, never inside a surrogate pair.
QByteArray CellText(const QString& outside) {
    const QString text = ProjectFile::WithoutControlCharacters(outside, true); // a NUL would end the cell
    if (text.size() <= kMaxCellText) return text.toUtf8();
    int size = kMaxCellText;
    if (text[size - 1].isHighSurrogate()) --size;
    return text.left(size).toUtf8();
}

// A text that a spreadsheet would take for a formula gets the apostrophe that keeps it a text.
QByteArray CsvText(const QString& outside) {
    QByteArray text = ProjectFile::WithoutControlCharacters(outside, true).toUtf8();
    static constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    if (!text.isEmpty() && kFormulaStarts.find(text[0]) != std::string_view::npos) text.prepend('\'');
    return text;
}

const char* NumberFormat(CellFormat format) {
    switch (format) {
    case CellFormat::Count:
        return "0";
    case CellFormat::Whole:
        return "#,##0";
    case CellFormat::TwoDecimals:
        return "#,##0.00";
    case CellFormat::Rate:
        return "#,##0.00##";
    case CellFormat::Years:
        return "0.000";
    default:
        return nullptr;
    }
}

int Decimals(CellFormat format) {
    switch (format) {
    case CellFormat::TwoDecimals:
        return 2;
    case CellFormat::Rate:
        return 4;
    case CellFormat::Years:
        return 3;
    case CellFormat::General:
        return 6;
    default:
        return 0;
    }
}

// About the characters a cell shows.
double ShownWidth(const SheetCell& cell) {
    if (!cell.IsNumber) {
        int longest = 0;
        for (const QString& line : cell.Text.split(QLatin1Char('\n')))
            longest = std::max(longest, int(line.size()));
        return longest;
    }
    QString digits = QString::number(std::fabs(cell.Number), 'f', Decimals(cell.Format));
    if (cell.Format == CellFormat::General && digits.contains(QLatin1Char('.'))) {
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        if (digits.endsWith(QLatin1Char('.'))) digits.chop(1);
    }
    const int whole =
        int(digits.indexOf(QLatin1Char('.')) < 0 ? digits.size() : digits.indexOf(QLatin1Char('.')));
    const bool grouped = cell.Format != CellFormat::Count && cell.Format != CellFormat::Years &&
                         cell.Format != CellFormat::General;
    return digits.size() + (grouped ? (whole - 1) / 3 : 0) + (cell.Number < 0 ? 1 : 0);
}

// The header's lines at a column width, its words wrapped greedily.
int HeaderLines(const QString& header, double width) {
    int lines = 1;
    int used = 0;
    for (const QString& word : header.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int needed = used == 0 ? int(word.size()) : used + 1 + int(word.size());
        if (used > 0 && needed > width) {
            ++lines;
            used = int(word.size());
        } else {
            used = needed;
        }
    }
    return lines;
}

// Column widths from the figures and the longest word of each header (headers wrap), and the
// lines of the tallest header of each header row.
struct SheetLayout {
    std::vector<double> Widths;
    std::map<int, int> HeaderLines; // row -> lines
};

SheetLayout Layout(const ResultsSheet& sheet) {
    SheetLayout layout;
    for (const auto& row : sheet.Rows) {
        if (row.size() > layout.Widths.size()) layout.Widths.resize(row.size(), kMinWidth);
        for (size_t c = 0; c < row.size(); ++c) {
            const SheetCell& cell = row[c];
            double wanted = ShownWidth(cell);
            if (cell.Format == CellFormat::Header) {
                wanted = 0;
                for (const QString& word : cell.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    wanted = std::max(wanted, double(word.size()));
                // Short headers stay on one line, long ones take about two.
                wanted =
                    std::max(wanted, std::min(double(cell.Text.size()), std::ceil(cell.Text.size() / 2.0)));
            }
            layout.Widths[c] = std::clamp(wanted + 2, layout.Widths[c], kMaxWidth);
        }
    }
    for (size_t r = 0; r < sheet.Rows.size(); ++r)
        for (size_t c = 0; c < sheet.Rows[r].size(); ++c)
            if (sheet.Rows[r][c].Format == CellFormat::Header)
                layout.HeaderLines[int(r)] = std::max(
                    layout.HeaderLines[int(r)], HeaderLines(sheet.Rows[r][c].Text, layout.Widths[c] - 1));
    return layout;
}

// A workbook being written; the first error of any call is kept.
class Workbook {
public:
    explicit Workbook(const QByteArray& file) : book_(workbook_new(file.constData())) {
        if (!book_) {
            error_ = LXW_ERROR_CREATING_XLSX_FILE;
            return;
        }
        header_ = workbook_add_format(book_);
        format_set_bold(header_);
        format_set_text_wrap(header_);
        format_set_align(header_, LXW_ALIGN_VERTICAL_TOP);
        format_set_bottom(header_, LXW_BORDER_THIN);
        for (CellFormat f : {CellFormat::Count, CellFormat::Whole, CellFormat::TwoDecimals, CellFormat::Rate,
                             CellFormat::Years}) {
            lxw_format* format = workbook_add_format(book_);
            format_set_num_format(format, NumberFormat(f));
            numbers_[f] = format;
        }
    }
    ~Workbook() {
        if (book_) workbook_close(book_); // only on an error path: nothing of it is kept
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    void Add(const ResultsSheet& sheet) {
        if (!book_) return;
        lxw_worksheet* ws = workbook_add_worksheet(book_, sheet.Name.toUtf8().constData());
        if (!ws) {
            Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        const SheetLayout layout = Layout(sheet);
        for (size_t c = 0; c < layout.Widths.size(); ++c)
            Check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), layout.Widths[c], nullptr));
        for (const auto& [row, lines] : layout.HeaderLines)
            Check(worksheet_set_row(ws, lxw_row_t(row), kLineHeight * lines, nullptr));
        for (size_t r = 0; r < sheet.Rows.size(); ++r)
            for (size_t c = 0; c < sheet.Rows[r].size(); ++c)
                Write(ws, lxw_row_t(r), lxw_col_t(c), sheet.Rows[r][c]);
        worksheet_freeze_panes(ws, lxw_row_t(sheet.HeaderRows), lxw_col_t(sheet.FrozenColumns));
    }

    // Writes the file; the workbook is gone afterwards.
    lxw_error Close() {
        if (!book_) return error_;
        const lxw_error closed = workbook_close(book_);
        book_ = nullptr;
        return error_ != LXW_NO_ERROR ? error_ : closed;
    }

private:
    void Write(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const SheetCell& cell) {
        if (cell.IsNumber) {
            const auto format = numbers_.find(cell.Format);
            Check(worksheet_write_number(ws, row, col, cell.Number,
                                         format == numbers_.end() ? nullptr : format->second));
        } else if (!cell.Text.isEmpty()) {
            Check(worksheet_write_string(ws, row, col, CellText(cell.Text).constData(),
                                         cell.Format == CellFormat::Header ? header_ : nullptr));
        } else if (cell.Format == CellFormat::Header) {
            Check(worksheet_write_blank(ws, row, col, header_));
        }
    }
    void Check(lxw_error e) {
        if (e != LXW_NO_ERROR) Fail(e);
    }
    void Fail(lxw_error e) {
        if (error_ == LXW_NO_ERROR) error_ = e;
    }

    lxw_workbook* book_;
    lxw_error error_ = LXW_NO_ERROR;
    lxw_format* header_ = nullptr;
    std::map<CellFormat, lxw_format*> numbers_;
};

} // namespace

bool WriteResultsWorkbook(const ResultsSheets& sheets, const QString& path, QString& error) {
    if (path.isEmpty()) {
        error = QStringLiteral("no file name given");
        return false;
    }
    error = OutputTargetProblem(path);
    if (!error.isEmpty()) return false;
    // libxlsxwriter writes to a named file: it is made in the system's temporary folder, where a crash
    // leaves nothing beside the person's files, then copied into place through QSaveFile, which
    // replaces the old file only once the new one is whole and leaves nothing behind either.
    QTemporaryFile temp(QDir(QDir::tempPath()).filePath(QStringLiteral("vantoro-XXXXXX.xlsx")));
    if (!temp.open()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, temp.errorString());
        return false;
    }
    temp.close();
    lxw_error written;
    {
        Workbook book(QFile::encodeName(temp.fileName()));
        book.Add(sheets.Systems);
        book.Add(sheets.DutyPoints);
        book.Add(sheets.Project);
        book.Add(sheets.Economics);
        written = book.Close();
    }
    if (written != LXW_NO_ERROR) {
        error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(written)));
        return false;
    }
    QFile in(temp.fileName());
    QSaveFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2")
                    .arg(path, in.isOpen() ? out.errorString() : in.errorString());
        return false;
    }
    char chunk[1 << 16];
    for (qint64 n; (n = in.read(chunk, sizeof chunk)) != 0;) {
        if (n < 0 || out.write(chunk, n) != n) {
            error =
                QStringLiteral("cannot write %1: %2").arg(path, n < 0 ? in.errorString() : out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

QByteArray SheetCsv(const ResultsSheet& sheet) {
    QByteArray csv;
    for (const auto& row : sheet.Rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) csv += ',';
            const SheetCell& cell = row[c];
            if (cell.IsNumber) {
                csv += NumberText(cell.Number);
                continue;
            }
            const QByteArray text = CsvText(cell.Text);
            const bool quoted =
                text.contains(',') || text.contains('"') || text.contains('\r') || text.contains('\n');
            if (!quoted) {
                csv += text;
                continue;
            }
            csv += '"';
            csv += QByteArray(text).replace("\"", "\"\"");
            csv += '"';
        }
        csv += "\r\n";
    }
    return csv;
}

QString ResultsWorkbookFilter() {
    return BuildFileFilter(QStringLiteral("Excel Workbook"), {QStringLiteral("xlsx")});
}
