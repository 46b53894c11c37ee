#include "editing/SystemList.h"

#include "editing/ProjectOverview.h"
#include "editing/SystemStep.h"
#include "settings/Session.h"

SystemList::SystemList(Session& session, SystemStep& system, ProjectOverview& overview)
    : session_(session), system_(system), overview_(overview) {}

bool SystemList::AddSystem() {
    const int count = session_.SystemCount();
    if (count >= kMaxSystems) {
        session_.Messages().Show(MessageKind::Information,
                                 QStringLiteral("Maximum number of systems reached."));
        return false;
    }
    const int k = count + 1;
    session_.Project.SetSystemCount(k);
    session_.CurrentSystem = k;
    // The place may still hold a system removed before: the new one starts from nothing of it.
    Energy::ApplyNewSystemDefaults(*session_.Project.System(k));
    system_.Update_Record_System(k);
    // The first system brings the application categories.
    if (count == 0 && !overview_.RebuildTree()) return false;
    if (!overview_.AddSystemNode(k)) return false;
    overview_.RefreshSelection();
    system_.Calculate_Single_System(k, 1);
    overview_.Update_System_Counter();
    return true;
}

void SystemList::UpdateSystem(int k) {
    if (!session_.Project.IsValidSystem(k)) return;
    system_.Update_Record_System(k);
    overview_.UpdateSystemNode(k);
    system_.Calculate_Single_System(k, 0);
    overview_.Update_System_Counter();
}

bool SystemList::RemoveSystem() {
    const int removed = session_.CurrentSystem;
    const int count = session_.SystemCount();
    if (!session_.Project.IsValidSystem(removed)) return false;
    if (session_.Messages().Show(MessageKind::Confirmation, QStringLiteral("Delete system?"),
                                 MessageButtons::YesNo) != MessageResult::Yes)
        return false;
    overview_.RemoveSystemNode(removed);
    // The systems behind close the gap; their nodes follow them, so the tree keeps its order.
    ProjectAnalysis& project = session_.Project;
    for (int b = removed + 1; b <= count; ++b) {
        project.System(b - 1)->Assign(*project.System(b));
        overview_.RepointSystemNode(b, b - 1);
    }
    project.SetSystemCount(count - 1);
    overview_.Update_System_Counter();
    session_.ProjectModified = true;
    // The last one gone, the categories go with it.
    if (session_.SystemCount() <= 0) overview_.RebuildTree();
    overview_.RefreshSelection();
    return true;
}
