#pragma once

// Loading, showing and storing the flow-control curves of the project's efficiency table.

#include "engine/ParameterRegistry.h"

#include <string>

class ProjectAnalysis;

namespace Parameters {

// The Program Setup dialog's curve edits, addressed by method type and point 1..10.
class IEfficiencyEdits {
public:
    virtual ~IEfficiencyEdits() = default;
    virtual std::string EfficiencyText(int type, int point) const = 0;
    virtual void SetEfficiencyText(int type, int point, const std::string& text) = 0;
};

// The settings group "EFF".
class IEfficiencyStore {
public:
    virtual ~IEfficiencyStore() = default;
    virtual std::string ReadEfficiency(const std::string& name, const std::string& defaultText) = 0;
    virtual void WriteEfficiency(const std::string& name, const std::string& text) = 0;
};

// What ApplyEfficiency does with a curve: fill the efficiency table (and the parameters) from one
// place, or show the table's points in the Program Setup edits.
enum class CurveApply : int {
    FromFactory = 0,    // the factory defaults
    FromDialog = 1,     // the Program Setup edits as typed; a text that does not read keeps its point
    ShowInDialog = 2,   // the table's points into the edits; the table is left as it is
    FromParameters = 3, // the parameter registry
    FromStore = 4,      // the settings store; a value that does not read is replaced by its default
};

// Where StoreEfficiency takes the texts it writes to the settings store.
enum class CurveStore : int {
    FromDialog = 0,     // the Program Setup edits
    FromParameters = 1, // the parameter registry
};

struct EfficiencyContext {
    ProjectAnalysis* Project = nullptr;
    ParameterRegistry* Params = nullptr;
    IEfficiencyEdits* Edits = nullptr;
    IEfficiencyStore* Store = nullptr;
    NumberSeparators Separators;
};

// The stored value name of a method's point: prefix and flow ("DE100", "VFDE10").
std::string EfficiencyValueName(const SetupEfficiencySettings& settings, int point);

bool ApplyEfficiency(const EfficiencyContext& ctx, int type, CurveApply what);
bool StoreEfficiency(const EfficiencyContext& ctx, int type, CurveStore source);

// The load order of the curves: the drive first, the custom curves last.
inline constexpr int kLoadOrder[] = {mtDrive,           mtOutletDamper, mtInletVane,
                                     mtThrottlingValve, mtCustom1,      mtCustom2};
// The store order of the curves.
inline constexpr int kStoreOrder[] = {mtCustom1,      mtCustom2,         mtInletVane,
                                      mtOutletDamper, mtThrottlingValve, mtDrive};

} // namespace Parameters
