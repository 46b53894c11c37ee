#include "files/ProjectFileCodec.h"

#include <algorithm>
#include <array>

namespace ProjectFile {

namespace {

// Bytes 0x80..0x9F; 0 where the code page defines nothing.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t DecodeByte(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    const char16_t c = kHighControls[b - 0x80];
    return c != 0 ? c : char16_t(b);
}

char EncodeUnit(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80] == 0 ? char(c) : '?';
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return char(0x80 + i);
    return '?';
}

} // namespace

QString DecodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(DecodeByte(static_cast<unsigned char>(bytes[i])));
    return text;
}

QString WithoutControlCharacters(const QString& text, bool keepLineBreaks) {
    const auto control = [keepLineBreaks](QChar c) {
        if (c == QLatin1Char('\t')) return false;
        if (keepLineBreaks && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))) return false;
        return c.category() == QChar::Other_Control;
    };
    if (std::none_of(text.begin(), text.end(), control)) return text;
    QString kept = text;
    kept.removeIf(control);
    return kept;
}

QByteArray EncodeCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the 16-bit range is one character, so one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        bytes.append(EncodeUnit(c.unicode()));
    }
    return bytes;
}

bool Cp1252Holds(QChar c) {
    return c == u'?' || EncodeUnit(c.unicode()) != '?';
}

} // namespace ProjectFile
