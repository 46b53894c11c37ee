#pragma once

// How often the recovery copy of unsaved work is written at least, a Program Setup preference kept
// with the program settings.

class SettingsRegistry;

namespace Recovery {

inline constexpr int kDefaultIntervalSeconds = 60;
inline constexpr int kMinIntervalSeconds = 10;
inline constexpr int kMaxIntervalSeconds = 600;

// The stored interval in seconds, held to its range; the default when none is stored.
int ReadIntervalSeconds(const SettingsRegistry& registry);
void WriteIntervalSeconds(SettingsRegistry& registry, int seconds);

} // namespace Recovery
