#pragma once

// What the main window asks of the project form. The form edits the session's project data;
// the main window only starts, fills and shows it.

#include <QString>

class IProjectForm {
public:
    virtual ~IProjectForm() = default;

    // Empties the customer and project information (the fields of Step 1).
    virtual void ClearInfoClick() = 0;
    // Takes over the customer data of the file just read (session.LoadedProjectInfo) into the
    // project data and the fields; leaves ProjectModified false.
    virtual void LoadCustomerInfo() = 0;
    // Shows the number of systems of the project.
    virtual void Update_System_Counter() = 0;
    // Loads system k into the system page.
    virtual void Transfer_Record_To_System(int k) = 0;
    // Shows the form modally; returns when the person has left it.
    virtual void ShowModal() = 0;
    // The text of the project name field, as the person sees it now.
    virtual QString ProjectName() const = 0;
};
