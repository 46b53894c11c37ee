#pragma once

// The keys of a system item: which lines are key lines, each key's check and where its value goes.

#include "files/ProjectFileFormat.h"

#include <QString>
#include <QStringView>

#include <optional>

class EnergySystem;
struct ProjectFileInfo;
namespace Parameters {
class ParameterRegistry;
}

namespace ProjectFile {

// The key of a line whose upper-case copy starts with one of the 36 keys and "=".
std::optional<Key> KeyOfLine(const QString& upper);

enum class KeyOutcome {
    Ignored,    // an empty value where none is needed: as if the line were not there
    Counted,    // accepted and applied; counts towards the item's 36 keys
    NotCounted, // accepted, neither applied nor counted (ASD, ASC)
    Rejected,   // the value breaks the key's rule
};

struct KeyVerdict {
    KeyOutcome outcome;
    const char* error = nullptr; // the error name when rejected
};

// The least value of a real: 0, or the minimum of its parameter.
enum class Minimum { Zero, Parameter };

// Checks `value` against the rule of `key` and applies it to the item's scratch system and, for
// the project-wide utility keys, to the loaded project record.
KeyVerdict ApplyItemKey(Key key, QStringView value, EnergySystem& system, ProjectFileInfo& info,
                        const Parameters::ParameterRegistry& params, Minimum minimum = Minimum::Zero);

} // namespace ProjectFile
