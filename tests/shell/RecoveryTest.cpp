// The recovery copy of unsaved work in the main window: kept while the project has unsaved changes,
// removed by a save or a close without saving, offered at the next start when the program did not
// close normally.
#include "ShellFixture.h"

#include "files/ProjectFileOpen.h"
#include "files/RecoveryCopy.h"
#include "settings/ProgramSetupSettings.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/ProjectRecovery.h"
#include "shell/QtServices.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

namespace {

class RecoveryTest : public ShellTest {
protected:
    RecoveryTest() : folder(Path(QStringLiteral("state/recovery"))) {
        recovery = std::make_unique<ProjectRecovery>(*session, *form, folder);
    }

    QStringList Copies() const {
        return QDir(folder).entryList({QStringLiteral("*.KRVLEProj")}, QDir::Files);
    }
    QString OwnCopy() const { return recovery->CopyPath(); }
    std::string AllTexts() const {
        std::string all;
        for (const std::string& text : Texts()) all += text + " | ";
        return all;
    }

    static QByteArray FileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A multi-system project of two systems with changes nobody saved.
    void ChangedProject() {
        StartProject(1);
        session->Project.SetSystemCount(2);
        FillSystem(*session, 1);
        FillSystem(*session, 2);
        session->ProjectData.ProjectName = QStringLiteral("Plant");
        session->ProjectModified = true;
        recovery->Keep();
        ASSERT_TRUE(QFileInfo::exists(OwnCopy()));
    }

    // What a program killed while working on `original` left behind: its saved file, and a copy in
    // which system 1 has 40 HP.
    QString LeftBehind(QString& original, const QDateTime& changed = QDateTime::currentDateTimeUtc()) {
        original = WriteProject(QStringLiteral("orig.KRVLEProj"), 1, 2, QStringLiteral("Plant"));
        ScriptedMessageService quiet;
        Session other(std::make_unique<MemorySettingsStore>(), &quiet);
        EXPECT_TRUE(OpenProject(other, original).ok);
        other.Project.System(1)->SetMotorHp(40);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("vantoro-999999-0000abcd.KRVLEProj"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Recovery::CopyBytes(ProjectFileBytes(other),
                                    {original, QStringLiteral("Plant"), changed, 999999}));
        return path;
    }

    QString folder;
    std::unique_ptr<ProjectRecovery> recovery;
};

TEST_F(RecoveryTest, TheCopyGoesWithASaveOrACloseWithoutSavingAndStaysOtherwise) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool kept;
    };
    const Case cases[] = {
        {"Save, named in Save As",
         [this] {
             files.Answer(Path(QStringLiteral("saved.KRVLEProj")));
             Trigger("btnSave");
         },
         false},
        {"Save As cancelled", [this] { Trigger("btnSave"); }, true},
        {"Close Project without saving",
         [this] {
             messages.Answer(MessageResult::No);
             Trigger("CloseProject");
         },
         false},
        {"Close Project cancelled",
         [this] {
             messages.Answer(MessageResult::Cancel);
             Trigger("CloseProject");
         },
         true},
        {"another project opened without saving",
         [this] {
             const QString other = WriteProject(QStringLiteral("other.KRVLEProj"), 1, 1);
             messages.Answer(MessageResult::No);
             files.Answer(other);
             Trigger("Openfilebutton");
         },
         false},
        {"Exit without saving",
         [this] {
             messages.Answer(MessageResult::No);
             EXPECT_TRUE(form->close());
             recovery.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!recovery) recovery = std::make_unique<ProjectRecovery>(*session, *form, folder);
        ChangedProject();
        const QString copy = OwnCopy();
        c.act();
        EXPECT_EQ(QFileInfo::exists(copy), c.kept);
        if (c.kept) {
            EXPECT_TRUE(session->ProjectModified);
        }
        session->ProjectModified = false;
        if (recovery) recovery->Keep();
    }
}

TEST_F(RecoveryTest, TypingPostponesTheCopyAndTheIntervalIsTheProgramSetupChoice) {
    EXPECT_TRUE(recovery->IntervalTimer().isActive());
    EXPECT_EQ(recovery->IntervalTimer().interval(), 60 * 1000);
    EXPECT_EQ(recovery->QuietTimer().interval(), ProjectRecovery::kQuietMs);
    ChangedProject();
    recovery->QuietTimer().stop();
    QTest::keyClick(form.get(), Qt::Key_A);
    EXPECT_TRUE(recovery->QuietTimer().isActive());

    for (const auto& [stored, seconds] : {std::pair{"120", 120}, {"3", 10}, {"99999", 600}, {"x", 60}}) {
        store->Write(QStringLiteral("PROGRAM"), QStringLiteral("RECOVERYINTERVAL"), stored);
        ProjectRecovery other(*session, *form, folder);
        EXPECT_EQ(other.IntervalTimer().interval(), seconds * 1000) << stored;
    }
}

TEST_F(RecoveryTest, TheCopyHoldsEveryChangeAsSaveWouldWriteIt) {
    ChangedProject();
    session->Project.System(2)->SetMotorHp(125);
    recovery->Keep();
    const QString saved = Path(QStringLiteral("saved.KRVLEProj"));
    files.Answer(saved);
    Trigger("btnSave");
    ASSERT_TRUE(QFileInfo::exists(saved));
    ScriptedMessageService quiet;
    Session reopened(std::make_unique<MemorySettingsStore>(), &quiet);
    ASSERT_TRUE(OpenProject(reopened, saved).ok);
    EXPECT_EQ(reopened.Project.System(2)->MotorHp(), 125.0f);
}

TEST_F(RecoveryTest, RecoverOpensTheCopyUnsavedAndSaveWritesTheOriginalFile) {
    QString original;
    const QDateTime changed = QDateTime::fromString(QStringLiteral("2026-03-04T05:06:07Z"), Qt::ISODate);
    const QString left = LeftBehind(original, changed);
    const QByteArray originalBytes = FileBytes(original);

    Start();
    ASSERT_EQ(messages.Messages().size(), 1u) << AllTexts();
    const auto& question = messages.Messages()[0];
    EXPECT_EQ(question.buttons, MessageButtons::RecoverSaveAsDiscard);
    EXPECT_EQ(
        question.text.section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("The program did not close normally. Recover the project \"orig.KRVLEProj\" last "
                       "changed at %1?")
            .arg(QLocale::system().toString(changed.toLocalTime(), QLocale::ShortFormat)));

    // Recovered: the changes are there, unsaved, and the original file is untouched.
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_TRUE(session->ProjectModified);
    EXPECT_EQ(session->ProjectFileName, original);
    EXPECT_EQ(session->Project.System(1)->MotorHp(), 40.0f);
    EXPECT_TRUE(projectForm->calls.contains(QStringLiteral("ShowModal")));
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: Plant");
    EXPECT_EQ(FileBytes(original), originalBytes);
    // The changes live on in this program's copy; the left one is gone.
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(Copies(), QStringList{QFileInfo(OwnCopy()).fileName()});

    // Save writes where the project was saved, without asking for a name.
    messages.Reset();
    Trigger("btnSave");
    EXPECT_TRUE(files.Requests().empty());
    ScriptedMessageService quiet;
    Session reopened(std::make_unique<MemorySettingsStore>(), &quiet);
    ASSERT_TRUE(OpenProject(reopened, original).ok);
    EXPECT_EQ(reopened.Project.System(1)->MotorHp(), 40.0f);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryTest, SaveAsWritesANewFileAndLeavesTheOriginal) {
    QString original;
    LeftBehind(original);
    const QByteArray originalBytes = FileBytes(original);
    messages.Answer(MessageResult::SaveAs);
    const QString chosen = Path(QStringLiteral("recovered.KRVLEProj"));
    files.Answer(chosen);
    Start();
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].proposedName, QStringLiteral("orig"));
    EXPECT_EQ(FileBytes(original), originalBytes);
    EXPECT_EQ(session->ProjectFileName, chosen);
    EXPECT_FALSE(session->ProjectModified);
    ScriptedMessageService quiet;
    Session reopened(std::make_unique<MemorySettingsStore>(), &quiet);
    ASSERT_TRUE(OpenProject(reopened, chosen).ok);
    EXPECT_EQ(reopened.Project.System(1)->MotorHp(), 40.0f);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndAClosedQuestionAsksAgainNextTime) {
    QString original;
    const QString left = LeftBehind(original);
    messages.Answer(MessageResult::Cancel);
    Start();
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_TRUE(QFileInfo::exists(left));

    messages.Reset();
    messages.Answer(MessageResult::Discard);
    EXPECT_FALSE(recovery->OfferAtStart());
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(session->ProjectActive);

    messages.Reset();
    EXPECT_FALSE(recovery->OfferAtStart());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RecoveryTest, ADamagedCopyIsReportedOnceAndMovedAside) {
    QString original;
    const QString left = LeftBehind(original);
    {
        QFile f(left);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 3);
    }
    Start();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(
        messages.LastText().startsWith(QStringLiteral("A recovery copy of unsaved work cannot be read")));
    EXPECT_TRUE(messages.LastText().contains(QDir::toNativeSeparators(left)));
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_TRUE(QFileInfo::exists(left + QStringLiteral(".damaged")));

    messages.Reset();
    EXPECT_FALSE(recovery->OfferAtStart());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(RecoveryTest, TheCopyOfAProgramStillRunningIsNotOffered) {
    ScriptedMessageService quiet;
    Session other(std::make_unique<MemorySettingsStore>(), &quiet);
    other.ProjectType = 1;
    other.Project.SetSystemCount(1);
    FillSystem(other, 1);
    Recovery::OwnCopy running(folder);
    ASSERT_TRUE(running.Write(other));
    Start();
    EXPECT_TRUE(messages.Messages().empty()) << AllTexts();
    EXPECT_TRUE(QFileInfo::exists(running.Path()));
}

// ---- Program Setup ----------------------------------------------------------------------------

class RecoverySetupTest : public RecoveryTest {
protected:
    RecoverySetupTest() {
        session->Separators = Parameters::NumberSeparators{};
        Load_OPT2(*session);
        setup = new ProgramSetupDialog(*session, form.get());
        setup->SetDialogRunner([this](QDialog& d) { return Act(d); });
        form->SetProgramSetup([this] { setup->ShowModal(); });
    }

    // Types seconds into the interval, as a person does, then presses the button `close`.
    void SetInterval(const QString& seconds, const char* close) {
        person.push_back([seconds, close](QDialog& d) {
            auto* spin = d.findChild<QSpinBox*>(QStringLiteral("RecoveryInterval"));
            ASSERT_NE(spin, nullptr);
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, seconds);
            QTest::mouseClick(d.findChild<QWidget*>(QString::fromLatin1(close)), Qt::LeftButton);
        });
        Trigger("ProgramSetup");
    }
    QString Stored() const {
        return store->Value(QStringLiteral("PROGRAM"), QStringLiteral("RECOVERYINTERVAL"));
    }

    ProgramSetupDialog* setup = nullptr;
};

TEST_F(RecoverySetupTest, TheIntervalIsAPreferenceStoredWithTheProgramSettings) {
    auto* spin = setup->findChild<QSpinBox*>(QStringLiteral("RecoveryInterval"));
    ASSERT_NE(spin, nullptr);
    EXPECT_FALSE(spin->accessibleName().isEmpty());
    EXPECT_FALSE(spin->accessibleDescription().isEmpty());
    EXPECT_EQ(spin->accessibleDescription(), spin->toolTip());
    bool labelled = false;
    for (QLabel* label : setup->findChildren<QLabel*>()) labelled |= label->buddy() == spin;
    EXPECT_TRUE(labelled);

    SetInterval(QStringLiteral("300"), "Cancel_Button");
    EXPECT_TRUE(Stored().isEmpty());
    SetInterval(QStringLiteral("120"), "SelectBtn");
    EXPECT_EQ(Stored(), QStringLiteral("120"));
    // The next tick of the copy takes it up.
    ProjectRecovery after(*session, *form, folder);
    EXPECT_EQ(after.IntervalTimer().interval(), 120 * 1000);
    // Shown again as stored.
    person.push_back([](QDialog& d) {
        EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("RecoveryInterval"))->value(), 120);
    });
    Trigger("ProgramSetup");
}

// ---- The desktop's box ---------------------------------------------------------------------

// The question's three buttons as the person sees them; Enter recovers, Escape decides nothing.
TEST(RecoveryQuestionBox, EachButtonGivesItsAnswer) {
    struct Case {
        const char* what;
        const char* button; // clicked, or none for the key
        int key;
        MessageResult result;
    };
    const Case cases[] = {
        {"Recover", "RecoverButton", 0, MessageResult::Recover},
        {"Save As", "SaveAsButton", 0, MessageResult::SaveAs},
        {"Discard", "DiscardButton", 0, MessageResult::Discard},
        {"Enter", nullptr, Qt::Key_Return, MessageResult::Recover},
        {"Escape", nullptr, Qt::Key_Escape, MessageResult::Cancel},
    };
    for (const Case& c : cases) {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << c.what;
            for (const char* name : {"RecoverButton", "SaveAsButton", "DiscardButton"}) {
                auto* button = box->findChild<QPushButton*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                captions << button->text();
            }
            if (c.button)
                QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(c.button)),
                                  Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key(c.key));
            if (box->isVisible()) box->done(QMessageBox::NoButton);
        });
        QtMessageService boxes;
        EXPECT_EQ(boxes.Show(MessageKind::Confirmation, QStringLiteral("Recover?"),
                             MessageButtons::RecoverSaveAsDiscard),
                  c.result)
            << c.what;
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Recover"), QStringLiteral("Save As…"),
                                         QStringLiteral("Discard")}))
            << c.what;
    }
}

} // namespace
