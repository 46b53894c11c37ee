#include "results/ReportDocument.h"

#include "results/ReportPaint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

TReportDocument::TReportDocument(TReportSource& source, TReportTarget target)
    : source_(source), target_(target) {
    if (source.RecordCount() == 0) return;
    // The summary heads the report; the full report follows it with the pages of every record.
    pages_.push_back({rpSummary, 0});
    const TReportPageSet set = Set_Report_Pages(source.Options());
    if (!source.Options().Page_R2()) return;
    for (int record = 0; record < source.RecordCount(); ++record)
        for (int kind = rpSystemData; kind <= rpCharts3; ++kind)
            if (set.Shows(kind)) pages_.push_back({kind, record});
}

TReportPageLayout TReportDocument::Page(int index) const {
    if (index < 0 || index >= PageCount()) return {};
    const Entry& e = pages_[size_t(index)];
    return BuildReportPage(source_, e.Kind, e.Record, index + 1, PageCount(), target_);
}

int TReportDocument::PageKind(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].Kind : 0;
}

int TReportDocument::PageRecord(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].Record : -1;
}

namespace {

TOutputStatus PaintPages(const TReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                         const QRectF& paper, const TReportProgress& progress) {
    const int count = document.PageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !device.newPage()) return TOutputStatus::Failed;
        PaintReportPage(painter, document.Page(i), paper);
        if (progress && !progress(i + 1, count)) return TOutputStatus::Cancelled;
    }
    return TOutputStatus::Done;
}

} // namespace

TOutputStatus PaintReport(const TReportDocument& document, QPagedPaintDevice& device,
                          const TReportProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device)) return TOutputStatus::Failed;
    const QRectF paper(0, 0, device.width(), device.height());
    const TOutputStatus status = PaintPages(document, painter, device, paper, progress);
    return painter.end() || status != TOutputStatus::Done ? status : TOutputStatus::Failed;
}

TOutputStatus PrintReport(const TReportDocument& document, QPrinter& printer,
                          const TReportProgress& progress) {
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) return TOutputStatus::Failed;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const TOutputStatus status =
        PaintPages(document, painter, printer, QRectF(QPointF(0, 0), paper.size()), progress);
    if (status == TOutputStatus::Cancelled) printer.abort();
    return painter.end() || status != TOutputStatus::Done ? status : TOutputStatus::Failed;
}
