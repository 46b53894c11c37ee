#pragma once

// The energy report as a sequence of pages: the project summary first, then for every record the
// pages that Set_Report_Pages chooses. Pages are laid out when asked for, so a long report is
// never held in memory as a whole; the records behind them are computed once (ReportSource).

#include "report/ReportContent.h"
#include "report/ReportLayout.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Called after each page with the pages done and the page count; false cancels the output.
using ReportProgress = std::function<bool(int done, int total)>;

class ReportDocument {
public:
    explicit ReportDocument(ReportSource& source);

    ReportSource& Source() const { return source_; }
    int PageCount() const { return int(pages_.size()); }
    // Page index 0..PageCount()-1.
    ReportPageLayout Page(int index) const;
    int PageKind(int index) const;
    int PageRecord(int index) const;

private:
    struct Entry {
        int Kind;
        int Record;
    };
    ReportSource& source_;
    std::vector<Entry> pages_;
};

enum class OutputStatus { Done, Cancelled, Failed };

// Every page on a paged device whose page layout is already set (US Letter, no margins), one
// page after the other; the painter is begun and ended here.
OutputStatus PaintReport(const ReportDocument& document, QPagedPaintDevice& device,
                         const ReportProgress& progress = {});

// The preview's and the printer's output: sets US Letter, portrait, full page, and paints every
// page. The desktop connects QPrintPreviewDialog::paintRequested to this.
OutputStatus PrintReport(const ReportDocument& document, QPrinter& printer,
                         const ReportProgress& progress = {});
