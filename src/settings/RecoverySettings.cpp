#include "settings/RecoverySettings.h"

#include "settings/SettingsRegistry.h"

#include <algorithm>

namespace Recovery {

namespace {
const QString kIntervalName = QStringLiteral("RECOVERYINTERVAL");
}

int ReadIntervalSeconds(const SettingsRegistry& registry) {
    const int seconds = registry.ReadInteger(SettingsGroups::Program, kIntervalName, kDefaultIntervalSeconds);
    return std::clamp(seconds, kMinIntervalSeconds, kMaxIntervalSeconds);
}

void WriteIntervalSeconds(SettingsRegistry& registry, int seconds) {
    registry.WriteInteger(SettingsGroups::Program, kIntervalName,
                          std::clamp(seconds, kMinIntervalSeconds, kMaxIntervalSeconds));
}

} // namespace Recovery
