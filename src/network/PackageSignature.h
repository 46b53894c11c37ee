#pragma once

// Ed25519 signatures and SHA-256 digests (libsodium) for the update information and its package.

#include "network/UpdateInfo.h"

#include <QByteArray>
#include <QString>

namespace Updates {

// The maker's public key that every update must be signed with (32 bytes).
QByteArray ReleasePublicKey();

struct KeyPair {
    QByteArray PublicKey; // 32 bytes
    QByteArray SecretKey; // 64 bytes
};
KeyPair GenerateKeyPair();

// Sets info.Signature over SignedMessage(info); false when the key is not a secret key.
bool SignUpdateInfo(UpdateInfo& info, const QByteArray& secretKey);
bool VerifyUpdateInfo(const UpdateInfo& info, const QByteArray& publicKey);

QByteArray Sha256(const QByteArray& data);
// False when the file cannot be read.
bool FileSha256(const QString& path, QByteArray& digest);

enum class PackageCheck { Verified, Unreadable, SizeMismatch, HashMismatch, BadSignature };

// Size, then SHA-256, then the signature over the information.
PackageCheck VerifyPackage(const QString& path, const UpdateInfo& info, const QByteArray& publicKey);

// Why a package was refused, for the person.
QString PackageCheckText(PackageCheck check);

} // namespace Updates
