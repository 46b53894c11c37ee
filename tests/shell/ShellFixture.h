#pragma once

// The main window with scripted services, a recording project form and a scripted person who
// answers the modal dialogs without any of them running its own event loop.

#include "editing/ApplicationSelectionDialog.h"
#include "editing/ProjectFormInterface.h"
#include "files/ProjectFile.h"
#include "settings/Session.h"
#include "shell/AboutBox.h"
#include "shell/MainWindow.h"
#include "shell/UpdateCheck.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class RecordingProjectForm : public IProjectForm {
public:
    explicit RecordingProjectForm(Session& session) : session_(session) {}

    void ClearInfoClick() override {
        calls.push_back(QStringLiteral("ClearInfoClick"));
        session_.ProjectData.Clear();
    }
    void LoadCustomerInfo() override { calls.push_back(QStringLiteral("LoadCustomerInfo")); }
    void Update_System_Counter() override { calls.push_back(QStringLiteral("Update_System_Counter")); }
    void Transfer_Record_To_System(int k) override {
        calls.push_back(QStringLiteral("Transfer_Record_To_System(%1)").arg(k));
    }
    // As the real form: a pending new project is prepared once.
    void ShowModal() override {
        calls.push_back(QStringLiteral("ShowModal"));
        session_.NewProjectPending = false;
        if (whileShown) whileShown();
    }
    QString ProjectName() const override { return session_.ProjectData.ProjectName; }

    QStringList calls;
    std::function<void()> whileShown; // what the person does in the form
private:
    Session& session_;
};

class ScriptedUpdateChecker : public IUpdateChecker {
public:
    bool CheckForUpdate(bool checkOnly) override {
        checks.push_back(checkOnly);
        return available;
    }
    bool available = false;
    std::vector<bool> checks;
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        auto owned = std::make_unique<MemorySettingsStore>();
        store = owned.get();
        session = std::make_unique<Session>(std::move(owned), &messages);
        session->SetFileDialogs(&files);
        session->SetDesktop(&desktop);
        session->Settings.ProgramFolder = dir.path();
        session->Settings.DocumentsFolder = dir.path();
        projectForm = std::make_unique<RecordingProjectForm>(*session);

        form = std::make_unique<MainWindow>(*session);
        form->SetAboutBox(new AboutBox(*session, form.get()));
        form->SetProjectForm(projectForm.get());
        form->SetAppSel2(new ApplicationSelectionDialog(*session, form.get()));
        form->SetUpdateChecker(&updates);
        form->SetDialogRunner([this](QDialog& d) { return Act(d); });
    }

    ~ShellTest() override {
        // Leaving without questions.
        session->ProjectModified = false;
        form.reset();
    }

    // ---- The person ----

    using Action = std::function<void(QDialog&)>;

    // Shows the dialog without a loop of its own, lets the next scripted action work on it, and
    // takes a dialog still open as left with Escape.
    int Act(QDialog& dialog) {
        shownDialogs << dialog.objectName();
        dialog.show();
        if (!person.empty()) {
            Action action = std::move(person.front());
            person.pop_front();
            action(dialog);
        }
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }

    static Action Clicks(const QStringList& names) {
        return [names](QDialog& d) {
            for (const QString& name : names) {
                QWidget* w = d.findChild<QWidget*>(name);
                ASSERT_NE(w, nullptr) << name.toStdString();
                QTest::mouseClick(w, Qt::LeftButton);
            }
        };
    }

    // Starts a single-system project (the first application) or a multi-system project.
    void StartProject(int type) {
        person.push_back(Clicks({type == 0 ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2")}));
        Trigger("NewProject");
    }

    // ---- The main window ----

    // Shows the main window as a start after the first one (or the first one).
    void Start(bool firstRun = false) {
        store->Write(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1"), firstRun ? "1" : "0");
        form->show();
    }

    void Trigger(const char* name) {
        QAction* action = form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    QLabel* Panel(const char* name) const { return form->findChild<QLabel*>(QString::fromLatin1(name)); }
    std::string PanelText(const char* name) const { return Panel(name)->text().toStdString(); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages.Messages()) texts.push_back(m.text.toStdString());
        return texts;
    }

    // ---- Files ----

    QString Path(const QString& name) const { return dir.filePath(name); }

    // What the system page stores for a 20 HP fan running all year.
    static void FillSystem(Session& s, int k) {
        SystemAnalysis& system = *s.Project.System(k);
        system.SetSystemName(QStringLiteral("System %1").arg(k).toStdString());
        system.SetMotorHp(20);
        system.SetMotorEfficiency(95);
        system.SetDriveMotorEfficiency(95);
        system.SetMotorFla(27);
        system.SetUtilityRate(0.1f);
        system.SetAltRate(0.1f);
        system.SetHoursPerDay(24);
        system.SetDaysPerWeek(7);
        system.SetWeeksPerYear(52);
        system.SetHoursPerYear(8760);
        system.SetDriveCost(3000);
    }

    // A project file as the program writes it, from a session of its own.
    QString WriteProject(const QString& name, int type, int systems, const QString& projectName = {}) {
        ScriptedMessageService quiet;
        Session writer(std::make_unique<MemorySettingsStore>(), &quiet);
        writer.ProjectType = type;
        writer.Project.SetSystemCount(systems);
        for (int k = 1; k <= systems; ++k) FillSystem(writer, k);
        writer.ProjectData.ProjectName = projectName;
        const QString path = Path(name);
        EXPECT_TRUE(WriteProjectFile(writer, path)) << quiet.LastText().toStdString();
        return path;
    }

    // The same file with its text changed: a line replaced, or removed when `to` is null.
    static void EditFile(const QString& path, const QByteArray& from, const char* to) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        ASSERT_TRUE(bytes.contains(from)) << from.toStdString();
        bytes.replace(from, to ? QByteArray(to) : QByteArray());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    ScriptedDesktopService desktop;
    ScriptedUpdateChecker updates;
    MemorySettingsStore* store = nullptr;
    std::unique_ptr<Session> session;
    std::unique_ptr<RecordingProjectForm> projectForm;
    std::unique_ptr<MainWindow> form;
    std::deque<Action> person;
    QStringList shownDialogs;
};
