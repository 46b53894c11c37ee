#pragma once

// The energy report as a sequence of pages: the project summary first, then for every record the
// pages that Set_Report_Pages chooses. Pages are laid out when asked for, so a long report is
// never held in memory as a whole; the records behind them are computed once (TReportSource).

#include "results/ReportContent.h"
#include "results/ReportLayout.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Called after each page with the pages done and the page count; false cancels the output.
using TReportProgress = std::function<bool(int done, int total)>;

class TReportDocument {
public:
    explicit TReportDocument(TReportSource& source, TReportTarget target = TReportTarget::Page);

    TReportSource& Source() const { return source_; }
    TReportTarget Target() const { return target_; }
    int PageCount() const { return int(pages_.size()); }
    // Page index 0..PageCount()-1.
    TReportPageLayout Page(int index) const;
    int PageKind(int index) const;
    int PageRecord(int index) const;

private:
    struct Entry {
        int Kind;
        int Record;
    };
    TReportSource& source_;
    TReportTarget target_;
    std::vector<Entry> pages_;
};

enum class TOutputStatus { Done, Cancelled, Failed };

// Every page on a paged device whose page layout is already set (US Letter, no margins), one
// page after the other; the painter is begun and ended here.
TOutputStatus PaintReport(const TReportDocument& document, QPagedPaintDevice& device,
                          const TReportProgress& progress = {});

// The preview's and the printer's output: sets US Letter, portrait, full page, and paints every
// page. The desktop connects QPrintPreviewDialog::paintRequested to this.
TOutputStatus PrintReport(const TReportDocument& document, QPrinter& printer,
                          const TReportProgress& progress = {});
