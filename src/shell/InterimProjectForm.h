#pragma once

// Stands in for the project form until the step-by-step form joins the program: it names the
// project and its customer, shows the project type and the number of systems, and keeps the
// session's project data as the full form will.

#include "editing/ProjectForm.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class Session;

class TInterimProjectForm : public QDialog, public IProjectForm {
    Q_OBJECT

public:
    explicit TInterimProjectForm(Session& session, QWidget* parent = nullptr);

    // Run whenever the person changes the project name (the main window refreshes its status bar).
    std::function<void()> OnProjectNameChanged;
    // Shows the dialog modally; tests replace it.
    std::function<int(QDialog&)> RunDialog;

    void ClearInfoClick() override;
    void LoadCustomerInfo() override;
    void Update_System_Counter() override;
    void Transfer_Record_To_System(int k) override;
    void ShowModal() override;
    QString ProjectName() const override;

private:
    QLineEdit* AddField(const QString& name, QString* value);
    void ShowFields();

    Session& session_;
    QLabel* projectType_ = nullptr;
    QLabel* systemCounter_ = nullptr;
    struct Field {
        QLineEdit* edit;
        QString* value;
    };
    std::vector<Field> fields_;
    bool loading_ = false;
};
