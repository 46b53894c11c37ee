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

enum EfficiencySource : int {
    esFactory = 0,
    esDialog = 1,
    esShow = 2,
    esParameters = 3,
    esStored = 4,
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

bool ApplyEfficiency(const EfficiencyContext& ctx, int type, int source);
bool StoreEfficiency(const EfficiencyContext& ctx, int type, int source);

// The load order of the curves: the drive first, the custom curves last.
inline constexpr int kLoadOrder[] = {mtDrive,           mtOutletDamper, mtInletVane,
                                     mtThrottlingValve, mtCustom1,      mtCustom2};
// The store order of the curves.
inline constexpr int kStoreOrder[] = {mtCustom1,      mtCustom2,         mtInletVane,
                                      mtOutletDamper, mtThrottlingValve, mtDrive};

} // namespace Parameters
