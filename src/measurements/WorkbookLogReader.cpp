// Excel workbooks: the archive opened with minizip, the first sheet and its shared strings read with
// QXmlStreamReader as they stream out. Dates stay the sheet's day numbers; the timestamp column
// reads them as such.
//
// minizip and not QuaZip: QuaZip exports its own changed copy of minizip under the same names, and in
// one process with libxlsxwriter (the results workbook), which uses the system's minizip, one of the
// two calls the other's functions.

#include "measurements/LogReaders.h"

#include <minizip/unzip.h>

#include <QXmlStreamReader>

namespace Measurements::Detail {

namespace {

constexpr qint64 kMaxSharedStringChars = 256LL * 1024 * 1024;
constexpr int kMaxSharedStrings = 4 * 1024 * 1024;

// The column of a cell reference ("C12" → 2); -1 when there is none.
int ColumnOf(QStringView ref) {
    int column = 0, letters = 0;
    for (QChar c : ref) {
        if (c >= u'A' && c <= u'Z') {
            column = column * 26 + (c.unicode() - u'A' + 1);
            if (++letters > 3) return -1;
        } else {
            break;
        }
    }
    return letters ? column - 1 : -1;
}

// The archive read through the already opened file, so that only a checked regular file is read.
namespace Io {
voidpf Open(voidpf opaque, const void*, int) {
    return opaque;
}
uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
    const qint64 got = static_cast<QFile*>(stream)->read(static_cast<char*>(buffer), qint64(size));
    return got < 0 ? 0 : uLong(got);
}
uLong Write(voidpf, voidpf, const void*, uLong) {
    return 0;
}
ZPOS64_T Tell(voidpf, voidpf stream) {
    return ZPOS64_T(static_cast<QFile*>(stream)->pos());
}
long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<QFile*>(stream);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += file->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += file->size();
    return file->seek(to) ? 0 : -1;
}
int Close(voidpf, voidpf) {
    return 0;
}
int Error(voidpf, voidpf stream) {
    return static_cast<QFile*>(stream)->error() == QFileDevice::NoError ? 0 : 1;
}
} // namespace Io

// The entry of the archive that is open, as a device that QXmlStreamReader reads from.
class ZipEntry : public QIODevice {
public:
    explicit ZipEntry(unzFile zip) : zip_(zip) {}
    ~ZipEntry() override { close(); }

    bool Open() {
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return false;
        return QIODevice::open(QIODevice::ReadOnly);
    }
    void close() override {
        if (isOpen()) unzCloseCurrentFile(zip_);
        QIODevice::close();
    }
    bool isSequential() const override { return true; }
    // Bytes handed out so far.
    qint64 Done() const { return done_; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const int got = unzReadCurrentFile(zip_, data, unsigned(std::min<qint64>(max, 1 << 20)));
        if (got < 0) return -1;
        done_ += got;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile zip_;
    qint64 done_ = 0;
};

class Workbook {
public:
    Workbook(QFile& file, const QString& path) : file_(file), name_(LogFileName(path)) {}
    ~Workbook() {
        if (zip_) unzClose(zip_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool Open(LogError& error) {
        file_.seek(0);
        zlib_filefunc64_def io{};
        io.zopen64_file = Io::Open;
        io.zread_file = Io::Read;
        io.zwrite_file = Io::Write;
        io.ztell64_file = Io::Tell;
        io.zseek64_file = Io::Seek;
        io.zclose_file = Io::Close;
        io.zerror_file = Io::Error;
        io.opaque = &file_;
        zip_ = unzOpen2_64(&file_, &io);
        if (!zip_) return Fail(error, QStringLiteral("%1: the workbook cannot be opened."));
        return true;
    }

    // The first sheet's name and its part in the archive.
    bool FindFirstSheet(QString& sheetName, QString& part, LogError& error) {
        QString id;
        bool ok = ReadPart(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                    sheetName = xml.attributes().value(QLatin1String("name")).toString();
                    for (const QXmlStreamAttribute& a : xml.attributes()) {
                        if (a.name() == u"id") id = a.value().toString();
                    }
                    return true;
                }
            }
            return false;
        });
        if (!ok) return Fail(error, QStringLiteral("%1: the workbook holds no sheet."));
        part = QStringLiteral("xl/worksheets/sheet1.xml");
        ReadPart(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
                    xml.attributes().value(QLatin1String("Id")) == id) {
                    QString target = xml.attributes().value(QLatin1String("Target")).toString();
                    part = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                    return true;
                }
            }
            return false;
        });
        return true;
    }

    bool ReadSharedStrings(LogError& error) {
        if (!Locate(QStringLiteral("xl/sharedStrings.xml"))) return true;
        qint64 chars = 0;
        bool tooLarge = false;
        ReadPart(QStringLiteral("xl/sharedStrings.xml"), [&](QXmlStreamReader& xml) {
            QString current;
            bool inText = false;
            while (!xml.atEnd()) {
                switch (xml.readNext()) {
                case QXmlStreamReader::StartElement:
                    if (xml.name() == u"si")
                        current.clear();
                    else if (xml.name() == u"t")
                        inText = true;
                    else if (xml.name() == u"rPh")
                        xml.skipCurrentElement(); // phonetic hints are not text
                    break;
                case QXmlStreamReader::EndElement:
                    if (xml.name() == u"t")
                        inText = false;
                    else if (xml.name() == u"si") {
                        strings_.push_back(current.toStdString());
                        if (int(strings_.size()) > kMaxSharedStrings) return !(tooLarge = true);
                    }
                    break;
                case QXmlStreamReader::Characters:
                    if (inText) {
                        current += xml.text();
                        chars += xml.text().size();
                        if (chars > kMaxSharedStringChars) return !(tooLarge = true);
                    }
                    break;
                default:
                    break;
                }
            }
            return true;
        });
        if (tooLarge) return Fail(error, QStringLiteral("%1: the workbook holds too much text."));
        return true;
    }

    bool ReadSheet(const QString& part, const RowSink& sink, const ReadProgress& progress, bool& cancelled,
                   LogError& error) {
        qint64 uncompressed = 0;
        if (!Locate(part, &uncompressed))
            return Fail(error, QStringLiteral("%1: the workbook's sheet is missing."));
        if (uncompressed > kMaxWorkbookPartBytes)
            return Fail(error, QStringLiteral("%1: the workbook's sheet is too large."));
        ZipEntry entry(zip_);
        if (!entry.Open()) return Fail(error, QStringLiteral("%1: the workbook's sheet cannot be read."));
        const double size = double(std::max<qint64>(uncompressed, 1));
        QXmlStreamReader xml(&entry);
        std::vector<std::string> fields(16);
        int count = 0;
        std::int64_t rowNumber = 0, rows = 0;
        int column = 0;
        QString type, value;
        bool inValue = false;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == u"row") {
                    const QStringView r = xml.attributes().value(QLatin1String("r"));
                    rowNumber = r.isEmpty() ? rowNumber + 1 : r.toLongLong();
                    count = 0;
                    column = 0;
                } else if (xml.name() == u"c") {
                    const int at = ColumnOf(xml.attributes().value(QLatin1String("r")));
                    column = at >= 0 ? at : count;
                    type = xml.attributes().value(QLatin1String("t")).toString();
                    value.clear();
                } else if (xml.name() == u"v" || xml.name() == u"t") {
                    inValue = true;
                }
                break;
            case QXmlStreamReader::Characters:
                if (inValue) {
                    value += xml.text();
                    if (value.size() > kMaxLineChars) {
                        return Fail(error,
                                    QStringLiteral("%1: row %2 holds a cell longer than %3 characters.")
                                        .arg(name_)
                                        .arg(rowNumber)
                                        .arg(kMaxLineChars),
                                    rowNumber);
                    }
                }
                break;
            case QXmlStreamReader::EndElement:
                if (xml.name() == u"v" || xml.name() == u"t") {
                    inValue = false;
                } else if (xml.name() == u"c") {
                    if (column >= kMaxColumns) {
                        return Fail(error,
                                    QStringLiteral("%1: row %2 has more than %3 columns.")
                                        .arg(name_)
                                        .arg(rowNumber)
                                        .arg(kMaxColumns),
                                    rowNumber);
                    }
                    if (column >= int(fields.size())) fields.resize(std::size_t(column) + 16);
                    for (int i = count; i < column; ++i) fields[std::size_t(i)].clear();
                    std::string& field = fields[std::size_t(column)];
                    if (type == u"s") {
                        bool ok = false;
                        const qsizetype index = value.toLongLong(&ok);
                        field = ok && index >= 0 && index < qsizetype(strings_.size())
                                    ? strings_[std::size_t(index)]
                                    : std::string();
                    } else {
                        field = value.toStdString();
                    }
                    count = column + 1;
                    ++column;
                } else if (xml.name() == u"row") {
                    if (count > 0 && !sink(LogRow{rowNumber, fields.data(), count})) {
                        cancelled = true;
                        return true;
                    }
                    if (++rows % 4096 == 0) {
                        if (entry.Done() > kMaxWorkbookPartBytes)
                            return Fail(error, QStringLiteral("%1: the workbook's sheet is too large."));
                        if (progress && !progress(double(entry.Done()) / size)) {
                            cancelled = true;
                            return true;
                        }
                    }
                }
                break;
            default:
                break;
            }
        }
        if (xml.hasError())
            return Fail(
                error,
                QStringLiteral("%1: the workbook's sheet is damaged after row %2.").arg(name_).arg(rowNumber),
                rowNumber);
        return true;
    }

private:
    // Makes `part` the current entry; its uncompressed size as the archive states it.
    bool Locate(const QString& part, qint64* uncompressed = nullptr) {
        if (unzLocateFile(zip_, part.toUtf8().constData(), 1) != UNZ_OK) return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        if (uncompressed) *uncompressed = qint64(info.uncompressed_size);
        return true;
    }

    template <typename Reader> bool ReadPart(const QString& part, Reader read) {
        qint64 uncompressed = 0;
        if (!Locate(part, &uncompressed) || uncompressed > kMaxWorkbookPartBytes) return false;
        ZipEntry entry(zip_);
        if (!entry.Open()) return false;
        QXmlStreamReader xml(&entry);
        return read(xml);
    }

    bool Fail(LogError& error, const QString& text, std::int64_t line = 0) {
        error = {text.contains(QStringLiteral("%1")) ? text.arg(name_) : text, line};
        return false;
    }

    QFile& file_;
    unzFile zip_ = nullptr;
    QString name_;
    std::vector<std::string> strings_;
};

} // namespace

bool IsWorkbook(QFile& file) {
    const QByteArray magic = file.peek(4);
    return magic == QByteArray("PK\x03\x04", 4);
}

bool ReadWorkbookRows(QFile& file, const QString& path, QString& sheetName, const RowSink& sink,
                      const ReadProgress& progress, bool& cancelled, LogError& error) {
    cancelled = false;
    Workbook book(file, path);
    QString part;
    return book.Open(error) && book.FindFirstSheet(sheetName, part, error) && book.ReadSharedStrings(error) &&
           book.ReadSheet(part, sink, progress, cancelled, error);
}

} // namespace Measurements::Detail
