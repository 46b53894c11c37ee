#pragma once

// The update server's information file (docs/UPDATE-INFO.md): what the newest version is, where its
// package lies and how to check the package once it is here.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace Updates {

struct UpdateInfo {
    QString Version;      // dotted whole numbers, "1.10.0"
    QString Date;         // shown to the person, not compared
    QUrl Url;             // the package, an absolute address
    qint64 Size = 0;      // bytes
    QByteArray Sha256;    // 32 bytes
    QByteArray Signature; // 64 bytes, Ed25519 over SignedMessage()
};

// The information file is small; anything longer is refused unread.
constexpr qint64 kMaxInfoFileSize = 64 * 1024;
// The largest package the program fetches: far above any release, far below a full disk.
constexpr qint64 kMaxPackageSize = qint64(1) << 30;
// The longest date the file may give (it is shown in a sentence).
constexpr int kMaxDateLength = 40;

// False with a reason in `error` when the text is not a complete, well-formed information file.
bool ParseUpdateInfo(const QByteArray& text, UpdateInfo& info, QString& error);

// The text of an information file for `info` (the signing tool writes it).
QByteArray FormatUpdateInfo(const UpdateInfo& info);

// What the signature covers: every value the program acts on or shows, so that nothing in a signed
// file can be changed or passed off as another release.
QByteArray SignedMessage(const UpdateInfo& info);

// True when `text` is dotted whole numbers ("1", "1.00.00", "2.10.3").
bool IsVersion(const QString& text);

// Compares as numbers part by part, missing parts being 0: -1 when a < b, 0 when equal, 1 when a > b.
// Both must be versions (IsVersion).
int CompareVersions(const QString& a, const QString& b);

// Text from outside made safe to print or show in a sentence: control characters written as \xNN
// (no escape sequence reaches a terminal) and anything beyond `maxLength` characters cut with "...".
QString OutsideText(const QString& text, int maxLength = 80);

} // namespace Updates
