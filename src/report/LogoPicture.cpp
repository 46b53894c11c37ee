#include "report/LogoPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// The file's bytes, when it is a regular file of at most kMaxLogoFileBytes. Opened without blocking and
// checked again on the open descriptor: the name may have been swapped for a FIFO after the first look.
bool ReadRegularFile(const QString& path, QByteArray& bytes) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxLogoFileBytes;
    if (ok) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += got;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    return ok && !bytes.isEmpty();
#else
    // No pipe waits for a writer here; a device's name still reads as sequential once open.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() > kMaxLogoFileBytes)
        return false;
    bytes = file.read(kMaxLogoFileBytes);
    return !bytes.isEmpty();
#endif
}

bool LooksLikeSvg(const QByteArray& bytes, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) return true;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format == "svg" || format == "svgz";
}

bool InsideDocument(QStringView reference) {
    const QStringView value = reference.trimmed();
    return value.startsWith(QLatin1Char('#')) ||
           value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

QImage DrawSvg(const QByteArray& bytes, const QSize& bound) {
    // A compressed SVG is not opened: its references could not be checked.
    if (bytes.startsWith("\x1f\x8b")) return {};
    const QByteArray clean = SelfContainedSvg(bytes);
    if (clean.isEmpty()) return {};
    QSvgRenderer renderer(clean);
    if (!renderer.isValid()) return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) size = bound;
    size.scale(bound, Qt::KeepAspectRatio);
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

QByteArray SelfContainedSvg(const QByteArray& svg) {
    QXmlStreamReader in(svg);
    in.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            // Written back as it was named: the prefixes and their declarations are plain attributes here.
            writer.writeStartElement(in.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : in.attributes()) {
                const QStringView name = attribute.qualifiedName();
                const bool reference = name == QLatin1String("href") || name.endsWith(QLatin1String(":href"));
                if (reference && !InsideDocument(attribute.value())) continue;
                writer.writeAttribute(name.toString(), attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                writer.writeCDATA(in.text().toString());
            else
                writer.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            // Entities come from the document type, which is not kept.
            return {};
        default: // the document type, comments and processing instructions are left out
            break;
        }
    }
    if (in.hasError()) return {};
    return out;
}

QImage ReadLogoPicture(const QString& path, const QSize& bound) {
    QByteArray bytes;
    if (bound.isEmpty() || !ReadRegularFile(path, bytes)) return {};
    if (LooksLikeSvg(bytes, path)) return DrawSvg(bytes, bound);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.width() > bound.width() || image.height() > bound.height())
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
