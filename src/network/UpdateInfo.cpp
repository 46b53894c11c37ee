#include "network/UpdateInfo.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

namespace Updates {

namespace {

const QStringList kRequired = {
    QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("date"),     QStringLiteral("url"),
    QStringLiteral("size"),   QStringLiteral("sha256"),  QStringLiteral("signature")};

// Exactly `bytes` bytes written as lower- or upper-case hexadecimal digits.
bool ParseHex(const QString& text, int bytes, QByteArray& out) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    if (text.size() != 2 * bytes || !hex.match(text).hasMatch()) return false;
    out = QByteArray::fromHex(text.toLatin1());
    return out.size() == bytes;
}

QList<qulonglong> VersionParts(const QString& text) {
    QList<qulonglong> parts;
    for (const QString& p : text.split(QLatin1Char('.'))) parts.append(p.toULongLong());
    return parts;
}

} // namespace

bool IsVersion(const QString& text) {
    // At most 9 digits a part, so every part fits a number.
    static const QRegularExpression version(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    return version.match(text).hasMatch();
}

int CompareVersions(const QString& a, const QString& b) {
    const QList<qulonglong> pa = VersionParts(a), pb = VersionParts(b);
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qulonglong x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

QString OutsideText(const QString& text, int maxLength) {
    QString shown;
    for (const QChar c : text) {
        if (shown.size() >= maxLength) {
            shown += QStringLiteral("...");
            break;
        }
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QByteArray SignedMessage(const UpdateInfo& info) {
    QByteArray message = QByteArrayLiteral("KRVLVNT-UPDATE-2\n");
    message += "version=" + info.Version.toUtf8() + '\n';
    message += "date=" + info.Date.toUtf8() + '\n';
    message += "url=" + info.Url.toEncoded() + '\n';
    message += "size=" + QByteArray::number(info.Size) + '\n';
    message += "sha256=" + info.Sha256.toHex() + '\n';
    return message;
}

bool ParseUpdateInfo(const QByteArray& text, UpdateInfo& info, QString& error) {
    if (text.size() > kMaxInfoFileSize) {
        error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxInfoFileSize);
        return false;
    }
    if (text.contains('\0')) {
        error = QStringLiteral("the file is not text");
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError()) {
        error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }
    QHash<QString, QString> values;
    int lineNumber = 0;
    for (const QString& line : decoded.split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString l = line.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            error = QStringLiteral("line %1 is not name=value").arg(lineNumber);
            return false;
        }
        const QString name = l.left(eq).trimmed().toLower();
        if (values.contains(name)) {
            error = QStringLiteral("\"%1\" is given twice").arg(OutsideText(name));
            return false;
        }
        // Names the program does not know are left for later versions of the format.
        values.insert(name, l.mid(eq + 1).trimmed());
    }
    for (const QString& name : kRequired) {
        if (values.value(name).isEmpty()) {
            error = QStringLiteral("\"%1\" is missing").arg(name);
            return false;
        }
    }
    const QString format = values.value(QStringLiteral("format"));
    if (format == QLatin1String("1")) {
        // Its signature left the package's address and size open to change.
        error = QStringLiteral("format 1 is no longer accepted, as it does not sign everything the program "
                               "acts on");
        return false;
    }
    if (format != QLatin1String("2")) {
        error = QStringLiteral("format \"%1\" is not known").arg(OutsideText(format));
        return false;
    }
    UpdateInfo out;
    out.Version = values.value(QStringLiteral("version"));
    if (!IsVersion(out.Version)) {
        error = QStringLiteral("\"%1\" is not a version number").arg(OutsideText(out.Version));
        return false;
    }
    out.Date = values.value(QStringLiteral("date"));
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f]"));
    if (out.Date.size() > kMaxDateLength || out.Date.contains(control)) {
        error = QStringLiteral("date \"%1\" is not a date of at most %2 characters")
                    .arg(OutsideText(out.Date))
                    .arg(kMaxDateLength);
        return false;
    }
    // The address is signed as it stands, so it must not depend on where the file was found.
    const QString urlText = values.value(QStringLiteral("url"));
    out.Url = QUrl(urlText, QUrl::StrictMode);
    const QString scheme = out.Url.scheme().toLower();
    if (!out.Url.isValid() || out.Url.isRelative() || out.Url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        error = QStringLiteral("\"%1\" is not a complete web address").arg(OutsideText(urlText));
        return false;
    }
    const QString sizeText = values.value(QStringLiteral("size"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    if (!digits.match(sizeText).hasMatch() || sizeText.toLongLong() <= 0) {
        error = QStringLiteral("size \"%1\" is not a positive whole number").arg(OutsideText(sizeText));
        return false;
    }
    out.Size = sizeText.toLongLong();
    if (out.Size > kMaxPackageSize) {
        error = QStringLiteral("size %1 is larger than the %2 bytes the program accepts")
                    .arg(out.Size)
                    .arg(kMaxPackageSize);
        return false;
    }
    if (!ParseHex(values.value(QStringLiteral("sha256")), 32, out.Sha256)) {
        error = QStringLiteral("sha256 is not 64 hexadecimal digits");
        return false;
    }
    if (!ParseHex(values.value(QStringLiteral("signature")), 64, out.Signature)) {
        error = QStringLiteral("signature is not 128 hexadecimal digits");
        return false;
    }
    info = out;
    return true;
}

QByteArray FormatUpdateInfo(const UpdateInfo& info) {
    QByteArray text;
    text += "# Korvale Vantoro update information\n";
    text += "format=2\n";
    text += "version=" + info.Version.toUtf8() + '\n';
    text += "date=" + info.Date.toUtf8() + '\n';
    text += "url=" + info.Url.toEncoded() + '\n';
    text += "size=" + QByteArray::number(info.Size) + '\n';
    text += "sha256=" + info.Sha256.toHex() + '\n';
    text += "signature=" + info.Signature.toHex() + '\n';
    return text;
}

} // namespace Updates
