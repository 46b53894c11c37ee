#pragma once

// Windows-1252, the code page of project files: files travel between this program and the
// Windows one, so the bytes must mean the same on both sides whatever the local code page is.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ProjectFile {

// Every byte decodes to one character. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of the same number, as Windows does.
QString DecodeCp1252(QByteArrayView bytes);

// The text without control characters (escape sequences, NUL, DEL, the C1 range) that would act on a
// terminal, cut a cell or break a document; tabs stay, and line breaks when `keepLineBreaks`.
QString WithoutControlCharacters(const QString& text, bool keepLineBreaks = false);

// One byte per character; a character that Windows-1252 cannot hold becomes "?".
QByteArray EncodeCp1252(const QString& text);

// Whether Windows-1252 holds the character; half of a surrogate pair never fits.
bool Cp1252Holds(QChar c);

} // namespace ProjectFile
