// vantoro-release-sign: makes the release key pair once and signs each release's information file.
// The secret key stays with the maker, in a file outside the repository.
#include "network/PackageSignature.h"
#include "network/UpdateInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Updates;

namespace {

const char* const kUsage =
    "Usage:\n"
    "  vantoro-release-sign keygen SECRET_KEY_FILE\n"
    "      writes a new secret key (64 bytes, readable by its owner only) and prints the public key\n"
    "      in hexadecimal; that text goes into ReleasePublicKey() in src/network/PackageSignature.cpp.\n"
    "  vantoro-release-sign sign SECRET_KEY_FILE PACKAGE VERSION DATE URL\n"
    "      prints the information file (KRVLVNT.inf) for PACKAGE, published at URL (a complete\n"
    "      https address); version, date, URL, size and SHA-256 are all signed.\n";

int Fail(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.size() == 2 && args[0] == QLatin1String("keygen")) {
        if (QFileInfo::exists(args[1]))
            return Fail(QStringLiteral("%1 exists; it is not replaced").arg(args[1]));
        const KeyPair pair = GenerateKeyPair();
        QFile file(args[1]);
        if (pair.SecretKey.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(pair.SecretKey) != pair.SecretKey.size() || !file.flush())
            return Fail(QStringLiteral("%1 could not be written").arg(args[1]));
        std::printf("%s\n", pair.PublicKey.toHex().constData());
        return 0;
    }
    if (args.size() == 6 && args[0] == QLatin1String("sign")) {
        QFile key(args[1]);
        if (!key.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("%1 cannot be read").arg(args[1]));
        const QByteArray secret = key.readAll();
        UpdateInfo info;
        info.Version = args[3];
        info.Date = args[4];
        info.Url = QUrl(args[5], QUrl::StrictMode);
        info.Size = QFileInfo(args[2]).size();
        if (!IsVersion(info.Version))
            return Fail(QStringLiteral("%1 is not a version number").arg(info.Version));
        if (!FileSha256(args[2], info.Sha256) || info.Size <= 0)
            return Fail(QStringLiteral("%1 cannot be read").arg(args[2]));
        if (!SignUpdateInfo(info, secret)) return Fail(QStringLiteral("%1 is not a secret key").arg(args[1]));
        const QByteArray text = FormatUpdateInfo(info);
        UpdateInfo check;
        QString error;
        if (!ParseUpdateInfo(text, check, error)) return Fail(error);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
