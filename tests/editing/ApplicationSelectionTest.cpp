#include "editing/ApplicationSelectionDialog.h"
#include "settings/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class ApplicationSelectionTest : public ::testing::Test {
protected:
    ApplicationSelectionTest()
        : session(std::make_unique<MemorySettingsStore>(), &messages), dialog(session) {
        session.SetDesktop(&desktop);
        // Values a start must replace and a cancel must keep.
        session.ProjectType = 7;
        session.NewProjectPending = false;
        session.NewProjectApplication = 5;
    }

    void Click(const char* name) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    ScriptedMessageService messages;
    ScriptedDesktopService desktop;
    Session session;
    ApplicationSelectionDialog dialog;
};

TEST_F(ApplicationSelectionTest, ListsTheApplicationsWithTheirTypeAndSelectsTheFirstWhenShown) {
    QComboBox* list = dialog.findChild<QComboBox*>(QStringLiteral("SystemSelect"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    const char* texts[] = {"Fan", "Pump", "Cooling Tower"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->itemText(i).toStdString(), texts[i]);
        EXPECT_EQ(list->itemData(i).toInt(), i);
    }
    list->setCurrentIndex(2);
    dialog.show();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Vantoro");
}

struct StartCase {
    const char* name;
    int listIndex; // -1: nothing selected
    const char* button;
    bool accepted;
    int projectType, application;
    bool pending;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class AppSelectStart : public ApplicationSelectionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AppSelectStart, HandsTheChoiceToTheProjectFormOnlyWhenAProjectIsStarted) {
    const StartCase& c = GetParam();
    dialog.show();
    dialog.SystemSelect()->setCurrentIndex(c.listIndex);
    Click(c.button);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(session.ProjectType, c.projectType);
    EXPECT_EQ(session.NewProjectPending, c.pending);
    EXPECT_EQ(session.NewProjectApplication, c.application);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AppSelectStart,
    ::testing::Values(StartCase{"SingleFan", 0, "BitBtn1", true, 0, 0, true},
                      StartCase{"SinglePump", 1, "BitBtn1", true, 0, 1, true},
                      StartCase{"SingleCoolingTower", 2, "BitBtn1", true, 0, 2, true},
                      StartCase{"SingleWithoutSelectionIsAFan", -1, "BitBtn1", true, 0, 0, true},
                      StartCase{"MultiHasNoApplication", 2, "BitBtn2", true, 1, -1, true},
                      StartCase{"CancelSetsNothing", 1, "ESCCANCEL", false, 7, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter presses the focused button, as in every dialog; from the list it starts the single system.
TEST_F(ApplicationSelectionTest, EnterPressesTheFocusedButton) {
    struct Case {
        const char* focus;
        bool accepted;
        int projectType;
    };
    const Case cases[] = {
        {"ESCCANCEL", false, 7}, {"BitBtn2", true, 1}, {"BitBtn1", true, 0}, {"SystemSelect", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        session.ProjectType = 7;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto* target = dialog.findChild<QWidget*>(QString::fromLatin1(c.focus));
        ASSERT_NE(target, nullptr);
        target->setFocus();
        ASSERT_TRUE(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(session.ProjectType, c.projectType);
    }
}

TEST_F(ApplicationSelectionTest, TheTwoStartButtonsHaveNamesThatTellThemApart) {
    const QString single = dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->accessibleName();
    const QString multi = dialog.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->accessibleName();
    EXPECT_TRUE(single.contains(QStringLiteral("single"), Qt::CaseInsensitive)) << single.toStdString();
    EXPECT_TRUE(multi.contains(QStringLiteral("multi"), Qt::CaseInsensitive)) << multi.toStdString();
}

TEST_F(ApplicationSelectionTest, EscapeLeavesLikeCancel) {
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(session.NewProjectPending);
    EXPECT_EQ(session.ProjectType, 7);
}

TEST_F(ApplicationSelectionTest, HelpAsksForTheNewProjectTopicAndStaysOpen) {
    dialog.show();
    Click("HelpButton");
    ASSERT_EQ(desktop.helpTopics.size(), 1u);
    EXPECT_EQ(desktop.helpTopics[0].toStdString(), "NEW_PROJECT");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(session.NewProjectPending);
}

} // namespace
