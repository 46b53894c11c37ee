#include "network/PackageSignature.h"

#include <QFile>

#include <sodium.h>

namespace Updates {

namespace {

bool SodiumReady() {
    // Safe to call more than once and from several threads.
    return sodium_init() >= 0;
}

} // namespace

QByteArray ReleasePublicKey() {
    // The only copy of the release key the program trusts; docs/UPDATE-INFO.md says how releases are signed.
    return QByteArray::fromHex("409f9a790b8752eb2b44dd137d0142ced719c24a79c52cf3b268bbf68b827be5");
}

KeyPair GenerateKeyPair() {
    KeyPair pair;
    if (!SodiumReady()) return pair;
    pair.PublicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.SecretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.PublicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.SecretKey.data()));
    return pair;
}

bool SignUpdateInfo(UpdateInfo& info, const QByteArray& secretKey) {
    if (!SodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES || info.Sha256.size() != 32)
        return false;
    const QByteArray message = SignedMessage(info);
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    info.Signature = signature;
    return true;
}

bool VerifyUpdateInfo(const UpdateInfo& info, const QByteArray& publicKey) {
    if (!SodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES ||
        info.Signature.size() != crypto_sign_BYTES || info.Sha256.size() != 32)
        return false;
    const QByteArray message = SignedMessage(info);
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(info.Signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       size_t(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QByteArray Sha256(const QByteArray& data) {
    QByteArray digest(crypto_hash_sha256_BYTES, '\0');
    if (!SodiumReady()) return {};
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()));
    return digest;
}

bool FileSha256(const QString& path, QByteArray& digest) {
    QFile file(path);
    if (!SodiumReady() || !file.open(QIODevice::ReadOnly)) return false;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) return false;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                  quint64(chunk.size()));
    }
    digest.resize(crypto_hash_sha256_BYTES);
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char*>(digest.data()));
    return true;
}

PackageCheck VerifyPackage(const QString& path, const UpdateInfo& info, const QByteArray& publicKey) {
    QFile file(path);
    if (!file.exists()) return PackageCheck::Unreadable;
    if (file.size() != info.Size) return PackageCheck::SizeMismatch;
    QByteArray digest;
    if (!FileSha256(path, digest)) return PackageCheck::Unreadable;
    if (digest != info.Sha256) return PackageCheck::HashMismatch;
    if (!VerifyUpdateInfo(info, publicKey)) return PackageCheck::BadSignature;
    return PackageCheck::Verified;
}

QString PackageCheckText(PackageCheck check) {
    switch (check) {
    case PackageCheck::Verified:
        return QStringLiteral("The download was checked and is complete.");
    case PackageCheck::Unreadable:
        return QStringLiteral("The downloaded file could not be read back, so it was deleted.");
    case PackageCheck::SizeMismatch:
        return QStringLiteral("The downloaded file does not have the size the update server announced, "
                              "so it was deleted.");
    case PackageCheck::HashMismatch:
        return QStringLiteral("The downloaded file is not the one the update server announced (its SHA-256 "
                              "checksum differs), so it was deleted.");
    case PackageCheck::BadSignature:
        return QStringLiteral("The update is not signed by the maker of Korvale Vantoro, so the downloaded "
                              "file was deleted.");
    }
    return {};
}

} // namespace Updates
