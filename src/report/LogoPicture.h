#pragma once

// The company logo picture, read for the logo dialog and the report alike.

#include <QImage>
#include <QSize>
#include <QString>

// The largest logo file read; a logo is a small picture, and a bigger file is refused, not read.
inline constexpr qint64 kMaxLogoFileBytes = 32 * 1024 * 1024;

// The picture at `path`, scaled down to fit `bound` keeping its shape (an SVG is drawn to fit it); a null
// image when it cannot be read. Only a regular file is opened, so a FIFO or a device never blocks or
// feeds the program, and an SVG is drawn without the other files it names: a logo must not pull another
// local picture into a report that may be mailed.
QImage ReadLogoPicture(const QString& path, const QSize& bound);

// The SVG text without references outside itself: every href that is not "#fragment" or "data:" is
// dropped, and so is the document type with its entities. Empty when the text is not well-formed XML.
QByteArray SelfContainedSvg(const QByteArray& svg);
