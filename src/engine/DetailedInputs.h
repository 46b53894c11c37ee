#pragma once

// What the detailed estimate needs of a system beyond the standard inputs. Plain values, kept
// with the system (copied, compared and cleared with it) and written to the project file only
// when one is set, so a file without them reads as before.

namespace Energy {

struct DetailedInputs {
    float DesignHead = 0;        // pump: head at 100 % flow (the static head is the system's MinHead)
    float FanMinPressure = 0;    // fan: set-point (static) pressure
    float FanDesignPressure = 0; // fan: pressure at 100 % flow
    float MinSpeed = 0;          // %, 0 = none

    bool Empty() const {
        return DesignHead == 0 && FanMinPressure == 0 && FanDesignPressure == 0 && MinSpeed == 0;
    }
    bool operator==(const DetailedInputs&) const = default;
};

} // namespace Energy
