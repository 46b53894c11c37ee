#include "report/ReportExport.h"

#include "report/PagePipeline.h"
#include "report/ReportPaint.h"
#include "results/OutputFiles.h"

#include "settings/Services.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gif_lib.h>
#include <tiffio.h>

#include <libdeflate.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kPdfResolution = 1200;
constexpr double kMailPictureDpi = 150.0;
constexpr int kJpegQuality = 90;
constexpr qint64 kPdfHeadBytes = 64 * 1024;
constexpr qint64 kPdfTailBytes = 1024;

// Passes everything on to the file and keeps the start and the end of what was written, so the
// document information can be completed by an incremental update once the writer is done.
class PdfRecorder : public QIODevice {
public:
    explicit PdfRecorder(QIODevice& target) : target_(target) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    qint64 Written() const { return written_; }
    const QByteArray& Head() const { return head_; }
    const QByteArray& Tail() const { return tail_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 n = target_.write(data, size);
        if (n != size) return -1;
        if (head_.size() < kPdfHeadBytes) head_.append(data, qMin(size, kPdfHeadBytes - head_.size()));
        tail_.append(data, size);
        if (tail_.size() > kPdfTailBytes) tail_.remove(0, tail_.size() - kPdfTailBytes);
        written_ += n;
        return n;
    }

private:
    QIODevice& target_;
    QByteArray head_;
    QByteArray tail_;
    qint64 written_ = 0;
};

// The writer has no author or subject: a second Info dictionary with both set to a single blank
// takes the place of the first through an incremental update.
bool CompleteDocumentInfo(PdfRecorder& pdf) {
    static const QRegularExpression trailer(QStringLiteral(
        R"(/Size\s+(\d+)[\s\S]*?/Info\s+(\d+)\s+0\s+R[\s\S]*?/Root\s+(\d+)\s+0\s+R[\s\S]*?startxref\s+(\d+))"));
    const QRegularExpressionMatch t = trailer.match(QString::fromLatin1(pdf.Tail()));
    if (!t.hasMatch()) return false;
    const int size = t.captured(1).toInt();
    const QByteArray infoId = t.captured(2).toLatin1();
    const QByteArray root = t.captured(3).toLatin1();
    const QByteArray previous = t.captured(4).toLatin1();

    const QByteArray& head = pdf.Head();
    const qsizetype object = head.indexOf("\n" + infoId + " 0 obj");
    const qsizetype open = object < 0 ? -1 : head.indexOf("<<", object);
    const qsizetype close = open < 0 ? -1 : head.indexOf(">>", open);
    if (close < 0) return false;
    const QByteArray entries = head.mid(open + 2, close - open - 2);

    QByteArray update = "\n";
    const qint64 offset = pdf.Written() + update.size();
    update += QByteArray::number(size) + " 0 obj\n<<" + entries + "/Author ( )\n/Subject ( )\n>>\nendobj\n";
    const qint64 xref = pdf.Written() + update.size();
    update += "xref\n" + QByteArray::number(size) + " 1\n" +
              QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Info " + QByteArray::number(size) +
              " 0 R\n/Root " + root + " 0 R\n/Prev " + previous + "\n>>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n";
    return pdf.write(update) == update.size();
}

// Pictures of the e-mailed report are reduced to what a screen needs.
void ReducePictures(ReportPageLayout& page) {
    constexpr double kMmPerInch = 25.4;
    for (ReportElement& e : page.Elements) {
        if (e.Type != ReportElement::Kind::Picture || e.Picture != ReportPictureKind::Image) continue;
        const QSize most(int(e.Rect.width() / kMmPerInch * kMailPictureDpi),
                         int(e.Rect.height() / kMmPerInch * kMailPictureDpi));
        if (e.Image.width() > most.width() || e.Image.height() > most.height())
            e.Image = e.Image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
}

// One file, replaced only after everything was written.
class SingleFile {
public:
    explicit SingleFile(const QString& path) : file_(path) {}
    bool Open() { return file_.open(QIODevice::WriteOnly); }
    QSaveFile& Device() { return file_; }
    bool Finish(OutputStatus status) {
        if (status != OutputStatus::Done) {
            file_.cancelWriting();
            file_.commit();
            return false;
        }
        return file_.commit();
    }
    QString Error() const { return file_.errorString(); }

private:
    QSaveFile file_;
};

ExportResult Failed(const QString& error) {
    ExportResult r;
    r.Status = OutputStatus::Failed;
    r.Error = error;
    return r;
}

ExportResult WriteSingleFile(const QString& path, const std::function<OutputStatus(QIODevice&)>& write) {
    SingleFile file(path);
    if (!file.Open()) return Failed(QStringLiteral("cannot write %1: %2").arg(path, file.Error()));
    ExportResult r;
    r.Status = write(file.Device());
    if (!file.Finish(r.Status) && r.Status == OutputStatus::Done)
        return Failed(QStringLiteral("cannot write %1: %2").arg(path, file.Error()));
    if (r.Status == OutputStatus::Failed) r.Error = QStringLiteral("cannot write %1").arg(path);
    if (r.Ok()) r.Files << path;
    return r;
}

// ---- pictures ------------------------------------------------------------------------------

bool WriteJpeg(const QImage& image, QIODevice& device) {
    QImageWriter writer(&device, "jpeg");
    writer.setQuality(kJpegQuality);
    return writer.write(image);
}

void PutLittleEndian(uchar*& at, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i, value >>= 8) *at++ = uchar(value & 0xff);
}

// A 24-bit bottom-up BMP with the header Qt's own writer gives, built in one buffer: a page is
// megabytes, and Qt's writer hands them to the device a line at a time through a growing buffer.
void EncodeBmp(const QImage& rgb32, QByteArray& out) {
    constexpr quint32 kHeaderBytes = 14 + 40;
    const int width = rgb32.width();
    const int height = rgb32.height();
    const quint32 rowBytes = ((quint32(width) * 24 + 31) / 32) * 4;
    const quint32 pixelBytes = rowBytes * quint32(height);
    out.resize(qsizetype(kHeaderBytes + pixelBytes));
    auto* at = reinterpret_cast<uchar*>(out.data());
    *at++ = 'B';
    *at++ = 'M';
    PutLittleEndian(at, kHeaderBytes + pixelBytes, 4);
    PutLittleEndian(at, 0, 4);
    PutLittleEndian(at, kHeaderBytes, 4);
    PutLittleEndian(at, 40, 4);
    PutLittleEndian(at, quint32(width), 4);
    PutLittleEndian(at, quint32(height), 4);
    PutLittleEndian(at, 1, 2);
    PutLittleEndian(at, 24, 2);
    PutLittleEndian(at, 0, 4); // no compression
    PutLittleEndian(at, pixelBytes, 4);
    PutLittleEndian(at, quint32(rgb32.dotsPerMeterX() ? rgb32.dotsPerMeterX() : 2834), 4);
    PutLittleEndian(at, quint32(rgb32.dotsPerMeterY() ? rgb32.dotsPerMeterY() : 2834), 4);
    PutLittleEndian(at, 0, 4);
    PutLittleEndian(at, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        uchar* row = at;
        for (int x = 0; x < width; ++x, row += 3) {
            row[0] = uchar(qBlue(in[x]));
            row[1] = uchar(qGreen(in[x]));
            row[2] = uchar(qRed(in[x]));
        }
        std::memset(row, 0, size_t(at + rowBytes - row));
        at += rowBytes;
    }
}

TIFF* OpenTiff(QIODevice& device);

// A page of the TIFF, compressed off the writing thread, on every core. One strip a page: deflate
// then finds its matches across the whole page, a little smaller than many short strips at the same
// speed. No predictor: on pages of text and charts it makes deflate's work larger, not smaller.
struct TiffPage {
    int Width = 0;
    int Height = 0;
    QByteArray Strip;
};

// libdeflate's middle level: a sixth smaller than zlib's fast levels at their speed; the higher
// levels gain a few per cent for several times the time.
constexpr int kTiffDeflateLevel = 6;

struct DeflateCompressor {
    libdeflate_compressor* Compressor = libdeflate_alloc_compressor(kTiffDeflateLevel);
    ~DeflateCompressor() { libdeflate_free_compressor(Compressor); }
};

TiffPage CompressTiffPage(const ReportPageLayout& layout, double dpi) {
    // Every worker keeps its page, its buffers and its compressor from one page to the next: fresh
    // page-sized buffers would cost the kernel time clearing memory on every page.
    thread_local QImage page;
    thread_local QByteArray rows;
    thread_local QByteArray deflated;
    thread_local DeflateCompressor deflate;
    if (!deflate.Compressor) return {};
    RenderReportPageImage(layout, dpi, page);
    const int width = page.width();
    TiffPage out{width, page.height(), {}};
    const qsizetype rowBytes = qsizetype(width) * 3;
    rows.resize(rowBytes * out.Height);
    for (int y = 0; y < out.Height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        auto* to = reinterpret_cast<uchar*>(rows.data() + rowBytes * y);
        for (int x = 0; x < width; ++x, to += 3) {
            to[0] = uchar(qRed(in[x]));
            to[1] = uchar(qGreen(in[x]));
            to[2] = uchar(qBlue(in[x]));
        }
    }
    deflated.resize(qsizetype(libdeflate_zlib_compress_bound(deflate.Compressor, size_t(rows.size()))));
    const size_t size = libdeflate_zlib_compress(deflate.Compressor, rows.constData(), size_t(rows.size()),
                                                 deflated.data(), size_t(deflated.size()));
    if (size == 0) return {};
    out.Strip = QByteArray(deflated.constData(), qsizetype(size));
    return out;
}

// All pages in one multi-page TIFF, built in a temporary file because the library moves back and
// forth in it, then copied into place.
OutputStatus WriteTiff(const ReportDocument& document, QIODevice& out, double dpi,
                       const ReportProgress& progress) {
    QTemporaryFile scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("vantoro-XXXXXX.tif")));
    if (!scratch.open()) return OutputStatus::Failed;
    TIFF* tiff = OpenTiff(scratch);
    if (!tiff) return OutputStatus::Failed;
    const int count = document.PageCount();
    const OutputStatus status = RunPagePipeline<TiffPage>(
        document, [dpi](const ReportPageLayout& layout) { return CompressTiffPage(layout, dpi); },
        [&](int i, TiffPage& page) {
            if (page.Strip.isEmpty()) return false;
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(page.Width));
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(page.Height));
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(page.Height));
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
            TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(count));
            TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Korvale Vantoro");
            if (TIFFWriteRawStrip(tiff, 0, page.Strip.data(), tmsize_t(page.Strip.size())) < 0) return false;
            return TIFFWriteDirectory(tiff) != 0;
        },
        progress);
    TIFFClose(tiff);
    if (status != OutputStatus::Done) return status;
    if (!scratch.seek(0)) return OutputStatus::Failed;
    while (!scratch.atEnd()) {
        const QByteArray block = scratch.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size()) return OutputStatus::Failed;
    }
    return OutputStatus::Done;
}

// libtiff's file access over a QIODevice.
tmsize_t TiffRead(thandle_t h, void* data, tmsize_t size) {
    return static_cast<QIODevice*>(h)->read(static_cast<char*>(data), size);
}
tmsize_t TiffWrite(thandle_t h, void* data, tmsize_t size) {
    return static_cast<QIODevice*>(h)->write(static_cast<const char*>(data), size);
}
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto* device = static_cast<QIODevice*>(h);
    qint64 position = qint64(offset);
    if (whence == SEEK_CUR) position += device->pos();
    if (whence == SEEK_END) position += device->size();
    return device->seek(position) ? toff_t(position) : toff_t(-1);
}
int TiffClose(thandle_t) {
    return 0;
}
toff_t TiffSize(thandle_t h) {
    return toff_t(static_cast<QIODevice*>(h)->size());
}
int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
void TiffUnmap(thandle_t, void*, toff_t) {}

TIFF* OpenTiff(QIODevice& device) {
    return TIFFClientOpen("report.tif", "w", &device, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                          TiffMap, TiffUnmap);
}

// Each page is rendered and encoded off the writing thread. The pages are written into a folder of
// their own beside their place and moved there only once every page is written, so a stop half way
// leaves the older set whole; pages of an older, longer set that the new one does not replace go
// with it.
ExportResult WritePageFiles(const ReportDocument& document, const ExportRequest& request,
                            const QStringList& files) {
    const ExportFormat format = request.Format;
    const double dpi = request.ImageDpi;
    const QFileInfo target(request.Path);
    const QString stagingName = QLatin1Char('.') + target.completeBaseName() + QStringLiteral(".pages-");
    // What a killed export of this name left: never a set of its own, only its unfinished pages.
    for (const QFileInfo& left : target.dir().entryInfoList({stagingName + QStringLiteral("??????")},
                                                            QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(left.filePath()).removeRecursively();
    QTemporaryDir staging(target.dir().filePath(stagingName + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return Failed(QStringLiteral("cannot write %1: %2").arg(request.Path, staging.errorString()));
    QString failed;
    const OutputStatus status = RunPagePipeline<QString>(
        document,
        [&, format, dpi](const ReportPageLayout& layout) {
            const int index = layout.Number - 1;
            if (index < 0 || index >= files.size())
                return QStringLiteral("no file for page %1").arg(layout.Number);
            thread_local QImage page;
            thread_local QByteArray bytes;
            RenderReportPageImage(layout, dpi, page);
            bool encoded = true;
            if (format == ExportFormat::Bmp) {
                EncodeBmp(page, bytes);
            } else {
                bytes.clear();
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                encoded = format == ExportFormat::Gif ? WriteGif(page, buffer) : WriteJpeg(page, buffer);
            }
            // Not forced to the disk: a thousand forced writes would make the disk set the pace.
            QFile file(staging.filePath(QFileInfo(files[index]).fileName()));
            if (!encoded || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                !file.flush())
                return QStringLiteral("cannot write %1: %2").arg(files[index], file.errorString());
            return QString();
        },
        [&failed](int, QString& error) {
            if (error.isEmpty()) return true;
            failed = error;
            return false;
        },
        request.Progress);
    ExportResult result;
    result.Status = status;
    if (status == OutputStatus::Cancelled) return result;
    if (status != OutputStatus::Done) return Failed(failed);
    const QStringList older = OlderPageFiles(request.Path, format, files);
    for (const QString& file : files) {
        std::error_code moved;
        std::filesystem::rename(
            std::filesystem::path(staging.filePath(QFileInfo(file).fileName()).toStdU16String()),
            std::filesystem::path(file.toStdU16String()), moved);
        if (moved)
            return Failed(QStringLiteral("cannot write %1: %2")
                              .arg(file, QString::fromLocal8Bit(moved.message().c_str())));
    }
    for (const QString& file : older) QFile::remove(file);
    result.Files = files;
    return result;
}

bool OnePerPage(ExportFormat format) {
    return format == ExportFormat::Gif || format == ExportFormat::Bmp || format == ExportFormat::Jpeg;
}

} // namespace

OutputStatus WritePdf(const ReportDocument& document, QIODevice& device, bool printOptimized,
                      const ReportProgress& progress) {
    PdfRecorder recorder(device);
    OutputStatus status = OutputStatus::Done;
    {
        QPdfWriter pdf(&recorder);
        pdf.setResolution(kPdfResolution);
        pdf.setTitle(kReportTitle);
        pdf.setCreator(kReportProgramName);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf)) return OutputStatus::Failed;
        const QRectF paper(0, 0, pdf.width(), pdf.height());
        const int count = document.PageCount();
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !pdf.newPage()) {
                status = OutputStatus::Failed;
                break;
            }
            ReportPageLayout page = document.Page(i);
            if (!printOptimized) ReducePictures(page);
            PaintReportPage(painter, page, paper);
            if (progress && !progress(i + 1, count)) {
                status = OutputStatus::Cancelled;
                break;
            }
        }
        if (!painter.end() && status == OutputStatus::Done) status = OutputStatus::Failed;
    }
    if (status == OutputStatus::Done && !CompleteDocumentInfo(recorder)) status = OutputStatus::Failed;
    return status;
}

bool WriteGif(const QImage& image, QIODevice& device) {
    const QImage indexed = ReducedPalette(image);
    if (indexed.isNull()) return false;
    const int width = indexed.width();
    const int height = indexed.height();
    std::vector<GifColorType> palette(256);
    const QList<QRgb> table = indexed.colorTable();
    for (int entry = 0; entry < int(table.size()) && entry < 256; ++entry)
        palette[size_t(entry)] = {GifByteType(qRed(table[entry])), GifByteType(qGreen(table[entry])),
                                  GifByteType(qBlue(table[entry]))};
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    if (!map) return false;
    const auto write = [](GifFileType* gif, const GifByteType* data, int size) {
        return int(static_cast<QIODevice*>(gif->UserData)->write(reinterpret_cast<const char*>(data), size));
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&device, write, &error);
    bool ok = gif != nullptr;
    if (ok) {
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
        for (int y = 0; ok && y < height; ++y)
            ok = EGifPutLine(gif, const_cast<GifByteType*>(indexed.constScanLine(y)), width) != GIF_ERROR;
        ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
    }
    GifFreeMapObject(map);
    return ok;
}

QStringList ExportFileNames(const QString& path, ExportFormat format, int pageCount) {
    if (!OnePerPage(format) || pageCount <= 1) return {path};
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    const int width = int(QString::number(pageCount).size());
    QStringList files;
    for (int page = 1; page <= pageCount; ++page)
        files << stem + QLatin1Char('_') + QStringLiteral("%1").arg(page, width, 10, QLatin1Char('0')) +
                     (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return files;
}

QStringList OlderPageFiles(const QString& path, ExportFormat format, const QStringList& files) {
    if (!OnePerPage(format)) return {};
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    // "name_7.gif", "name_07.gif", "name_0007.gif": the pages of any earlier export under this name.
    const QRegularExpression page(
        QLatin1Char('^') + QRegularExpression::escape(stem) + QStringLiteral("_[0-9]+") +
        (suffix.isEmpty() ? QString() : QRegularExpression::escape(QLatin1Char('.') + suffix)) +
        QLatin1Char('$'));
    QStringList kept;
    for (const QString& file : files) kept << QFileInfo(file).fileName();
    QStringList older;
    for (const QFileInfo& entry : info.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Only what an export wrote: a plain file, never a link or a device of that name.
        if (!page.match(entry.fileName()).hasMatch() || kept.contains(entry.fileName()) ||
            entry.isSymLink() || !entry.isFile())
            continue;
        older << entry.filePath();
    }
    older.sort();
    return older;
}

QString OverwriteQuestion(const QStringList& existing) {
    constexpr int kNamed = 3;
    QString text = existing.size() > 1 ? kOverwriteManyQuestion : kOverwriteQuestion;
    text += QLatin1Char('\n');
    for (int i = 0; i < existing.size() && i < kNamed; ++i)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(existing[i]);
    if (existing.size() > kNamed) text += QStringLiteral("\nand %1 more").arg(existing.size() - kNamed);
    return text;
}

ExportResult ExportReport(ReportSource& source, const ExportRequest& request, MessageService& messages) {
    if (request.Path.isEmpty()) return Failed(QStringLiteral("no file name given"));
    if (const QString problem = OutputTargetProblem(request.Path); !problem.isEmpty()) return Failed(problem);
    const ReportDocument document(source);
    if (document.PageCount() == 0) return Failed(QStringLiteral("the report has no pages"));
    const QStringList files = ExportFileNames(request.Path, request.Format, document.PageCount());
    for (const QString& file : files)
        if (const QString problem = OutputTargetProblem(file); !problem.isEmpty()) return Failed(problem);
    if (request.AskBeforeOverwrite) {
        QStringList existing;
        for (const QString& file : files)
            if (QFileInfo::exists(file)) existing << file;
        existing += OlderPageFiles(request.Path, request.Format, files); // removed with the new set
        if (!existing.isEmpty() && messages.Show(MessageKind::Confirmation, OverwriteQuestion(existing),
                                                 MessageButtons::YesNo) != MessageResult::Yes) {
            ExportResult r;
            r.Status = OutputStatus::Cancelled;
            return r;
        }
    }
    switch (request.Format) {
    case ExportFormat::Pdf:
        return WriteSingleFile(request.Path, [&](QIODevice& d) {
            return WritePdf(document, d, request.PrintOptimized, request.Progress);
        });
    case ExportFormat::Rtf:
        return WriteSingleFile(request.Path,
                               [&](QIODevice& d) { return WriteRtf(document, d, request.Progress); });
    case ExportFormat::Html:
        return WriteSingleFile(request.Path,
                               [&](QIODevice& d) { return WriteHtml(document, d, request.Progress); });
    case ExportFormat::Tiff:
        return WriteSingleFile(request.Path, [&](QIODevice& d) {
            return WriteTiff(document, d, request.ImageDpi, request.Progress);
        });
    case ExportFormat::Gif:
    case ExportFormat::Bmp:
    case ExportFormat::Jpeg:
        return WritePageFiles(document, request, files);
    }
    return Failed(QStringLiteral("unknown format"));
}
