#pragma once

// Where a new project begins: a single-system project of one application or a multi-system
// project. The choice is handed to the project form through the session (NewProjectPending,
// NewProjectApplication); the dialog is accepted only when a project was started.

#include <QDialog>

class QComboBox;
class QPushButton;
class Session;

class ApplicationSelectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit ApplicationSelectionDialog(Session& session, QWidget* parent = nullptr);

    // ProjectType 0, the selected application (0 when none is selected).
    bool SetUpSingleSystemProject();
    // ProjectType 1, no application (-1).
    bool SetUpMultiSystemProject();

    QComboBox* SystemSelect() const { return systemSelect_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void HelpButtonClick();

    Session& session_;
    QComboBox* systemSelect_ = nullptr;
};
