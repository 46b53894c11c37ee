#pragma once

// The systems of a multi-system project as a list: adding the system on the form, storing the form
// into a system, removing one. The systems stay contiguous (1..SystemCount), at most 250; the tree
// follows every change and keeps its order.

class ProjectOverview;
class Session;
class SystemStep;

class SystemList {
public:
    static constexpr int kMaxSystems = 250;

    SystemList(Session& session, SystemStep& system, ProjectOverview& overview);

    // The form as a new system; false when the project is full or the tree cannot take it.
    bool AddSystem();
    // The form into system k.
    void UpdateSystem(int k);
    // Removes the current system once the person confirms; true when it went.
    bool RemoveSystem();

private:
    Session& session_;
    SystemStep& system_;
    ProjectOverview& overview_;
};
