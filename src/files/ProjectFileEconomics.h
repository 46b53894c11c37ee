#pragma once

// The project's life-cycle economics values in its file: five keys written into every system item
// after the item's own keys. A reader that does not know them skips them as unknown keys (they do
// not count towards an item's 36 keys), so older programs open these files unchanged.

#include "engine/LifeCycleEconomics.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

namespace ProjectFile {

inline constexpr const char* kEconomicsError = "ECONOMICS ERROR";

// The values met so far; the last of each wins, as for every key.
struct EconomicsKeys {
    std::optional<int> Period;
    std::optional<double> Discount, Escalation, Maintenance;
    std::optional<Economics::RateBasis> Basis;
};

enum class EconomicsLine {
    NotOurs, // not one of the five keys: ignored like any unknown key
    Taken,
    Rejected, // one of the five with a value out of its range or no number
};

// `upper` is the upper-case copy of a line inside a system item.
EconomicsLine ReadEconomicsKey(const QString& upper, EconomicsKeys& keys);

// At the end of a load: the project's own values are those read, a missing one Program Setup's;
// a file without any keeps none of its own (it follows Program Setup).
void ApplyEconomicsKeys(const EconomicsKeys& keys, Session& session);

// The key lines of every item: none while the project has no values of its own.
QStringList EconomicsKeyLines(const Session& session);

} // namespace ProjectFile
