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
    int timeoutSeconds = 60;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--settings") && i + 1 < args.size()) {
            settingsPath = args[++i];
            hasSettings = true;
            continue;
        }
        if (args[i] == QLatin1String("--timeout") && i + 1 < args.size()) {
            timeoutSeconds = args[++i].toInt(&ok);
            if (ok && timeoutSeconds >= 1 && timeoutSeconds <= 3600) continue;
        }
        QString problem;
        if (args[i] == QLatin1String("--settings"))
            problem = QStringLiteral("--settings needs a path");
        else if (args[i] == QLatin1String("--timeout") || args.value(i - 1) == QLatin1String("--timeout"))
            problem = QStringLiteral("--timeout needs a number of seconds from 1 to 3600");
        else
            problem = QStringLiteral("unknown option \"%1\"").arg(Updates::OutsideText(args[i]));
        PrintLine(stderr, QStringLiteral("vantoro-cli: ") + problem);
        PrintLine(stderr,
                  QStringLiteral("Usage: vantoro-cli update-check [--settings PATH] [--timeout SECONDS]"));
        return 2;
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
    client.SetCheckDeadline(timeoutSeconds * 1000);
    const Updates::CheckResult r = client.CheckAndWait();
    if (r.failure != Updates::Failure::None) {
        QString text = QStringLiteral("vantoro-cli: ") + r.Text();
        // The network's own words, where the text does not already hold them.
        using Updates::Failure;
        const bool inText = r.failure == Failure::Malformed || r.failure == Failure::Other ||
                            r.failure == Failure::TimedOut || r.failure == Failure::Stalled;
        if (!inText && !r.detail.isEmpty())
            text += QStringLiteral(" (%1)").arg(Updates::OutsideText(r.detail, 200));
        PrintLine(stderr, text);
        return 1;
    }
    // The version is signed and is whole numbers only.
    PrintLine(stdout, r.newer ? QStringLiteral("update available %1").arg(r.info.Version)
                              : QStringLiteral("no update"));
    return 0;
}
