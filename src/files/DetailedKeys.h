#pragma once

// The detailed estimate's keys of a system item. They follow the item's 36 keys, are written only
// when one of them is set and do not count towards the 36: a reader that does not know them passes
// over them, and a file without them reads as before.

#include <QString>
#include <QStringList>

class EnergySystem;

namespace ProjectFile {

enum class DetailedKeyOutcome {
    NotDetailed, // not one of these keys
    Applied,     // read into the system (an empty value is passed over)
    Rejected,    // no number, or out of its range
};

struct DetailedKeyVerdict {
    DetailedKeyOutcome outcome;
    const char* error = nullptr;
};

// `upper` is the line's upper-case copy.
DetailedKeyVerdict ApplyDetailedKey(const QString& upper, EnergySystem& system);

// The key lines of a system, none when every detailed input is 0.
QStringList DetailedKeyLines(const EnergySystem& system);

} // namespace ProjectFile
