#pragma once

#include "PersonActions.h"

// The project form in a fresh session with the factory settings, scripted boxes and desktop, and a
// person who works it by the controls' names. The form is shown without a modal loop of its own.

#include "editing/ProjectForm.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class ProjectFormTest : public ::testing::Test {
protected:
    ProjectFormTest() {
        auto owned = std::make_unique<MemorySettingsStore>();
        store = owned.get();
        session = std::make_unique<Session>(std::move(owned), &messages);
        session->SetDesktop(&desktop);
        Load_OPT2(*session);
        session->Separators = Parameters::NumberSeparators{};
        session->Settings.ShowIntroScreen = false;
        form = std::make_unique<ProjectForm>(*session);
        form->RunModal = [](QDialog& dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            return 0;
        };
    }

    ~ProjectFormTest() override {
        session->ProjectModified = false;
        form.reset();
    }

    // A new single-system project of the application, entered as the main window enters it.
    void StartProject(int application = 0) {
        session->ProjectType = 0;
        session->ProjectActive = true;
        session->ProjectReopened = false;
        session->NewProjectPending = true;
        session->NewProjectApplication = application;
        session->Project.SetSystemCount(0);
        session->ProjectModified = false;
        form->ClearInfoClick();
        form->ShowModal();
        messages.Reset();
        desktop.beeps = 0;
    }

    // A new multi-system project, on Step 3.
    void StartMultiProject() {
        session->ProjectType = 1;
        session->ProjectActive = true;
        session->ProjectReopened = false;
        session->NewProjectPending = true;
        session->NewProjectApplication = -1;
        session->Project.SetSystemCount(0);
        form->ClearInfoClick();
        form->ShowModal();
        ClickTab(3);
        messages.Reset();
    }

    // Re-entering the active project.
    void Reenter() {
        session->ProjectReopened = true;
        form->ShowModal();
    }

    template <class T = QWidget> T* Find(const char* name) const {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void Click(const char* name) { PersonActions::Click(Find<QAbstractButton>(name)); }
    void Enter(const char* name, const QString& text) { PersonActions::Enter(Find<QLineEdit>(name), text); }

    void Choose(const char* list, int index) { Find<QComboBox>(list)->setCurrentIndex(index); }

    std::string Text(const char* name) const {
        QWidget* w = Find(name);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
        if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText().toStdString();
        return {};
    }

    std::string Page() const {
        return Find<QTabWidget>("PageControl1")->currentWidget()->objectName().toStdString();
    }

    // A click on the tab of step 1..5.
    void ClickTab(int step) {
        QTabBar* bar = Find<QTabWidget>("PageControl1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(step - 1).center());
    }

    bool Shown(const char* name) const { return Find(name)->isVisible(); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages.Messages()) texts.push_back(m.text.toStdString());
        return texts;
    }

    ScriptedMessageService messages;
    ScriptedDesktopService desktop;
    MemorySettingsStore* store = nullptr;
    std::unique_ptr<Session> session;
    std::unique_ptr<ProjectForm> form;
};

inline const std::string kDuplicateMessage =
    "Duplicate Flow Percentage entered!\rPlease re-enter Flow Percentages or click Restore button.";
inline std::string TotalMessage(int total) {
    return "Total Duty Cycle Percentages should equal 100%\rPercentages entered currently equal: " +
           std::to_string(total) + "%";
}
