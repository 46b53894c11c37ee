#include "UpdateCheckCommand.h"

#include "settings/SettingsRegistry.h"
#include "network/NetworkSettings.h"
#include "network/UpdateClient.h"

#include <cstdio>
#include <memory>

namespace {

void PrintLine(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int RunUpdateCheck(const QStringList& args) {
    QString settingsPath;
    bool hasSettings = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--settings") && i + 1 < args.size()) {
            settingsPath = args[++i];
            hasSettings = true;
        } else {
            PrintLine(stderr, args[i] == QLatin1String("--settings")
                                  ? QStringLiteral("vantoro-cli: --settings needs a path")
                                  : QStringLiteral("vantoro-cli: unknown option \"%1\"").arg(args[i]));
            PrintLine(stderr, QStringLiteral("Usage: vantoro-cli update-check [--settings PATH]"));
            return 2;
        }
    }
    // Read only: a password left in the settings is used where it is, and nothing is written.
    std::unique_ptr<ISettingsStore> base =
        hasSettings ? std::make_unique<QtSettingsStore>(settingsPath) : std::make_unique<QtSettingsStore>();
    OverlaySettingsStore store(std::move(base));
    SettingsRegistry reg(&store);
    Updates::KeychainSecretStore secrets;
    Updates::ProxySettingsStore proxies(reg, &secrets);

    Updates::UpdateClient client;
    client.SetServer(Updates::LoadUpdateServer(reg));
    client.SetProxy(Updates::TransferProxy(proxies.Load(false)));
    const Updates::CheckResult r = client.CheckAndWait();
    if (r.failure != Updates::Failure::None) {
        QString text = QStringLiteral("vantoro-cli: ") + r.Text();
        if (r.failure != Updates::Failure::Malformed && !r.detail.isEmpty())
            text += QStringLiteral(" (%1)").arg(r.detail);
        PrintLine(stderr, text);
        return 1;
    }
    PrintLine(stdout, r.newer ? QStringLiteral("update available %1").arg(r.info.Version)
                              : QStringLiteral("no update"));
    return 0;
}
