// The system list of a multi-system project: adding, updating, opening and removing systems, and
// the buttons of the overview and of the add and update groups that start them. The systems stay
// contiguous (1..SystemCount); the tree keeps its order through every change.
#include "editing/ProjectForm.h"

#include "settings/Session.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// Cap on the number of systems in one project; AddSystem shows an information message and adds
// nothing once the count has reached 250.
constexpr int kMaxSystems = 250;

} // namespace

// Grows the project by one system, fills it from the edit fields, makes it current and gives it a
// tree node. For example, with 3 systems the new system is number 4. Returns false at the cap, or
// when the tree cannot be rebuilt or cannot take the node.
bool ProjectForm::AddSystem() {
    ProjectAnalysis& project = session_.Project;
    const int count = session_.SystemCount();
    if (count >= kMaxSystems) {
        session_.Messages().Show(MessageKind::Information, QStringLiteral("Maximum number of systems reached."));
        return false;
    }
    project.SetSystemCount(count + 1);
    session_.CurrentSystem = count + 1;
    // The record is stored before the node is made, because AddSystemNode reads the system's
    // AppType to choose its category and reads its name for the text.
    system_->Update_Record_System(count + 1);
    // The first system brings the application categories.
    if (count == 0 && !overview_->RebuildTree()) return false;
    if (!overview_->AddSystemNode(session_.CurrentSystem)) return false;
    // RefreshSelection sets CurrentSystem again from the node the tree now has selected.
    overview_->RefreshSelection();
    system_->Calculate_Single_System(session_.CurrentSystem, 1);
    Update_System_Counter();
    return true;
}

void ProjectForm::UpdateSystem(int k) {
    // An index outside the project's valid systems is ignored without a message.
    if (!session_.Project.IsValidSystem(k)) return;
    system_->Update_Record_System(k);
    overview_->UpdateSystemNode(k);
    system_->Calculate_Single_System(k, 0);
    Update_System_Counter();
}

void ProjectForm::EditSystem(bool fromDoubleClick) {
    // For ProjectType 0 the definition page opens on step3_ directly, with none of the count or
    // selection checks below.
    if (session_.ProjectType == 0) {
        ShowSystemDefinition();
        pageControl1_->setCurrentWidget(step3_);
        return;
    }
    if (!RequireSystems(2)) return;
    // A button or menu click passes true to RequireSelection and a double click passes false.
    if (!RequireSelection(!fromDoubleClick)) return;
    Transfer_Record_To_System(session_.CurrentSystem);
    edits_.Set_Fields(0);
    // Marks the definition page as editing an existing system; AddClick clears it again.
    editMode_ = true;
    ShowSystemDefinition();
    system_->ApplyApplicationLayout();
}

// Deletes the selected system after a Yes, shifting each later system down one index so the
// indexes stay 1..SystemCount.
void ProjectForm::RemoveSystem() {
    if (!RequireSystems(1) || !RequireSelection(true)) return;
    if (session_.Messages().Show(MessageKind::Confirmation, QStringLiteral("Delete system?"),
                                 MessageButtons::YesNo) != MessageResult::Yes)
        return;
    const int removed = session_.CurrentSystem;
    const int count = session_.SystemCount();
    // The node is removed before the shift, while System(removed) still identifies it; after the
    // first Assign that object holds the next system's data, and two nodes would point at it.
    overview_->RemoveSystemNode(removed);
    // The systems behind close the gap; their nodes follow them, so the tree keeps its order.
    ProjectAnalysis& project = session_.Project;
    // With 4 systems and system 2 removed: 3 is copied into 2 and its node repointed from 3 to 2,
    // then 4 into 3 likewise, and the count becomes 3.
    for (int b = removed + 1; b <= count; ++b) {
        project.System(b - 1)->Assign(*project.System(b));
        overview_->RepointSystemNode(b, b - 1);
    }
    project.SetSystemCount(count - 1);
    Update_System_Counter();
    session_.ProjectModified = true;
    if (session_.SystemCount() > 0) {
        overview_->RefreshSelection();
    } else {
        // With no systems left, the rebuild brings back the placeholder category.
        overview_->RebuildTree();
        overview_->RefreshSelection();
    }
}

// ---- Buttons ------------------------------------------------------------------------------------

void ProjectForm::AddClick() {
    editMode_ = false;
    ShowSystemDefinition();
}

void ProjectForm::CalcClick() {
    if (!RequireSelection(true)) return;
    const int k = session_.CurrentSystem;
    Transfer_Record_To_System(k);
    edits_.Set_Fields(0);
    system_->Calculate_Single_System(k, 0);
    pageControl1_->setCurrentWidget(step4_);
    ShowSystemCalculation();
}

void ProjectForm::RemoveClick() {
    RemoveSystem();
    // Results are reset only when the removal left the project empty.
    if (session_.SystemCount() <= 0) ResetResults();
}

void ProjectForm::PrintClick() {
    pageControl1_->setCurrentWidget(step5_);
    // Starts printing by clicking step5_'s Link1 button, if that page has one.
    if (auto* print = step5_->findChild<QPushButton*>(QStringLiteral("Link1"))) print->click();
}

void ProjectForm::AddSystemClick() {
    system_->LeaveFocusedEdit();
    if (!system_->CheckDutyCycle(false)) return;
    const bool added = AddSystem();
    ShowProjectOverview();
    // The project is marked modified only when a system was actually added.
    if (added) session_.ProjectModified = true;
}

void ProjectForm::UpdateSystemClick() {
    system_->LeaveFocusedEdit();
    if (!system_->CheckDutyCycle(false)) return;
    UpdateSystem(session_.CurrentSystem);
    ShowProjectOverview();
}

void ProjectForm::AddSystemGoBackClick() {
    system_->RestoreDutyCycle();
    ShowProjectOverview();
}

void ProjectForm::UpdateSystemGoBackClick() {
    system_->RestoreDutyCycle();
    Update_System_Counter();
    if (returnToEstimation_) {
        // The flag is cleared before leaving, so the return to Step 4 happens once.
        returnToEstimation_ = false;
        pageControl1_->setCurrentWidget(step4_);
        ShowStepState();
    } else {
        ShowProjectOverview();
    }
    system_->ClearDutyCycleVerdict();
}
