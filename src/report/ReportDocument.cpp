#include "report/ReportDocument.h"

#include "report/LifeCyclePage.h"
#include "report/ReportPaint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

ReportDocument::ReportDocument(ReportSource& source) : source_(source) {
    if (source.RecordCount() == 0) return;
    // The summary heads the report; the full report follows it with the pages of every record.
    pages_.push_back({rpSummary, 0});
    if (HasLifeCyclePage(source)) pages_.push_back({rpLifeCycle, 0});
    const ReportPageSet set = Set_Report_Pages(source.Options());
    if (!source.Options().Page_R2()) return;
    for (int record = 0; record < source.RecordCount(); ++record)
        for (int kind = rpSystemData; kind <= rpCharts3; ++kind)
            if (set.Shows(kind)) pages_.push_back({kind, record});
}

ReportPageLayout ReportDocument::Page(int index) const {
    if (index < 0 || index >= PageCount()) return {};
    const Entry& e = pages_[size_t(index)];
    return BuildReportPage(source_, e.Kind, e.Record, index + 1, PageCount());
}

int ReportDocument::PageKind(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].Kind : 0;
}

int ReportDocument::PageRecord(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].Record : -1;
}

namespace {

OutputStatus PaintPages(const ReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                        const QRectF& paper, const ReportProgress& progress) {
    const int count = document.PageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !device.newPage()) return OutputStatus::Failed;
        PaintReportPage(painter, document.Page(i), paper);
        if (progress && !progress(i + 1, count)) return OutputStatus::Cancelled;
    }
    return OutputStatus::Done;
}

} // namespace

OutputStatus PaintReport(const ReportDocument& document, QPagedPaintDevice& device,
                         const ReportProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device)) return OutputStatus::Failed;
    const QRectF paper(0, 0, device.width(), device.height());
    const OutputStatus status = PaintPages(document, painter, device, paper, progress);
    return painter.end() || status != OutputStatus::Done ? status : OutputStatus::Failed;
}

OutputStatus PrintReport(const ReportDocument& document, QPrinter& printer, const ReportProgress& progress) {
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) return OutputStatus::Failed;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const OutputStatus status =
        PaintPages(document, painter, printer, QRectF(QPointF(0, 0), paper.size()), progress);
    // A cancelled print job is dropped. Not a preview's: Qt's preview engine frees the pages it
    // made on abort but keeps them listed, and the printer would free them a second time.
    if (status == OutputStatus::Cancelled && printer.paintEngine()->type() != QPaintEngine::Picture)
        printer.abort();
    return painter.end() || status != OutputStatus::Done ? status : OutputStatus::Failed;
}
