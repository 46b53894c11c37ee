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
    QUrl Url;             // the package, resolved against the information file's address
    qint64 Size = 0;      // bytes
    QByteArray Sha256;    // 32 bytes
    QByteArray Signature; // 64 bytes, Ed25519 over SignedMessage()
};

// The information file is small; anything longer is refused unread.
constexpr qint64 kMaxInfoFileSize = 64 * 1024;

// False with a reason in `error` when the text is not a complete, well-formed information file.
bool ParseUpdateInfo(const QByteArray& text, const QUrl& infoUrl, UpdateInfo& info, QString& error);

// The text of an information file for `info` (the signing tool writes it).
QByteArray FormatUpdateInfo(const UpdateInfo& info);

// What the signature covers: the version and the package's SHA-256 together, so that a signed file
// of an older version cannot be passed off as a newer one.
QByteArray SignedMessage(const QString& version, const QByteArray& sha256);

// True when `text` is dotted whole numbers ("1", "1.00.00", "2.10.3").
bool IsVersion(const QString& text);

// Compares as numbers part by part, missing parts being 0: -1 when a < b, 0 when equal, 1 when a > b.
// Both must be versions (IsVersion).
int CompareVersions(const QString& a, const QString& b);

} // namespace Updates
