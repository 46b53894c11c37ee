// The project form from the keyboard: every Alt+letter in sight has one target, and after a move to
// another step or view the focus waits where the person starts typing.
#include "ProjectFormFixture.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace {

class ProjectFormKeyboard;

struct KeyboardView {
    const char* name;
    std::function<void(ProjectFormKeyboard&)> walk;
};

class ProjectFormKeyboard : public ProjectFormTest {
protected:
    // Every mnemonic carried by more than one visible control of the form: "state: Alt+C: A, B".
    void CheckMnemonics(const QString& state) {
        QApplication::processEvents();
        std::map<QString, QStringList> carriers;
        const auto note = [&carriers](const QString& text, const QString& who) {
            const QString key = QKeySequence::mnemonic(text).toString();
            if (!key.isEmpty()) carriers[key] << who + QStringLiteral(" \"") + text + QLatin1Char('"');
        };
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                note(button->text(), button->objectName());
            else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
                note(label->text(), label->objectName());
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                note(group->title(), group->objectName());
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabVisible(i)) note(bar->tabText(i), bar->objectName());
        }
        for (const auto& [key, who] : carriers)
            if (who.size() > 1)
                faults << state + QStringLiteral(": ") + key + QStringLiteral(": ") + who.join(", ");
    }

    // A multi-system project with one fan, on Step 3.
    void StartOneFanProject() {
        StartMultiProject();
        Click("Add");
        Enter("SystemIndentification", QStringLiteral("Supply fan"));
        Click("bibAddSystem");
        ASSERT_EQ(session->SystemCount(), 1);
    }

    static const std::vector<KeyboardView>& Views() {
        static const std::vector<KeyboardView> views = {
            {"introduction",
             [](ProjectFormKeyboard& t) {
                 t.session->Settings.ShowIntroScreen = true;
                 t.StartProject();
                 t.CheckMnemonics(QStringLiteral("introduction"));
             }},
            {"single-system steps, calculation and graphs",
             [](ProjectFormKeyboard& t) {
                 t.StartProject();
                 for (int step = 1; step <= 5; ++step) {
                     t.ClickTab(step);
                     t.CheckMnemonics(QString::fromStdString(t.Page()));
                 }
                 t.ClickTab(4);
                 t.Click("BitBtn12");
                 t.CheckMnemonics(QStringLiteral("system calculation"));
                 t.Click("BitBtn9");
                 t.CheckMnemonics(QStringLiteral("system graphs"));
             }},
            {"multi-system overview, adding, updating, estimation and report",
             [](ProjectFormKeyboard& t) {
                 t.StartOneFanProject();
                 t.CheckMnemonics(QStringLiteral("overview"));
                 t.Click("Add");
                 t.CheckMnemonics(QStringLiteral("adding a system"));
                 t.Click("AddSystemGoBack");
                 t.Click("Edit");
                 t.CheckMnemonics(QStringLiteral("updating a system"));
                 t.Click("BitBtn11");
                 for (int step : {1, 2, 4, 5}) {
                     t.ClickTab(step);
                     t.CheckMnemonics(QStringLiteral("multi-system ") + QString::fromStdString(t.Page()));
                 }
                 t.ClickTab(4);
                 t.Click("BitBtn12");
                 t.CheckMnemonics(QStringLiteral("multi-system calculation"));
                 t.Click("GoBack");
                 t.Click("BitBtn14");
                 t.CheckMnemonics(QStringLiteral("project payback graph"));
             }},
        };
        return views;
    }

public:
    static size_t ViewCount() { return Views().size(); }
    static const char* ViewName(size_t i) { return Views()[i].name; }

protected:
    std::string FocusName() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : "(none)";
    }
    // Alt and the key, as the window system delivers them to the form. A button pressed by its
    // mnemonic shows itself down for a moment and clicks when it comes up again.
    void Press(Qt::Key key) {
        QTest::keyClick(form->windowHandle(), key, Qt::AltModifier);
        const auto buttons = form->findChildren<QAbstractButton*>();
        EXPECT_TRUE(QTest::qWaitFor([&buttons] {
            return std::none_of(buttons.begin(), buttons.end(),
                                [](QAbstractButton* b) { return b->isDown(); });
        })) << "a button stays down";
    }

    QStringList faults;
};

class KeyboardViews : public ProjectFormKeyboard, public ::testing::WithParamInterface<size_t> {};

TEST_P(KeyboardViews, NoTwoControlsInSightShareAMnemonic) {
    Views()[GetParam()].walk(*this);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ProjectForm, KeyboardViews, ::testing::Range(size_t(0), KeyboardViews::ViewCount()),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(KeyboardViews::ViewName(info.param)))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(ProjectFormKeyboard, AltLettersPressTheirOneButton) {
    int calculators = 0;
    form->OnCalculator = [&calculators] { ++calculators; };
    StartProject();
    Press(Qt::Key_C);
    EXPECT_EQ(Page(), "Step2");
    EXPECT_EQ(calculators, 0);
    Press(Qt::Key_L);
    EXPECT_EQ(calculators, 1);
    EXPECT_EQ(Page(), "Step2");
    Press(Qt::Key_G);
    EXPECT_EQ(Page(), "Step1");

    // On the last step Alt+C closes the project.
    for (int i = 0; i < 4; ++i) Click("Continue");
    ASSERT_EQ(Page(), "Step5");
    Press(Qt::Key_C);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(calculators, 1);
}

TEST_F(ProjectFormKeyboard, AStepChangeLeavesTheFocusInTheStepsFirstField) {
    // As in the program, Program Setup can be opened from the steps.
    form->SetProgramSetupPage([](const QString&) {});
    StartProject();
    ASSERT_EQ(FocusName(), "ProjectName");
    const std::pair<const char*, const char*> continued[] = {{"Step2", "UtilityName"},
                                                             {"Step3", "SystemIndentification"},
                                                             {"Step4", "BitBtn3"},
                                                             {"Step5", "Page_R1"}};
    for (const auto& [page, field] : continued) {
        Click("Continue");
        ASSERT_EQ(Page(), page);
        EXPECT_EQ(FocusName(), field) << "Continue to " << page;
    }
    Click("GoBack");
    EXPECT_EQ(FocusName(), "BitBtn3") << "Go Back to Step 4";
    ClickTab(2);
    EXPECT_EQ(FocusName(), "UtilityName") << "the tab of Step 2";
    ClickTab(1);
    EXPECT_EQ(FocusName(), "ProjectName") << "the tab of Step 1";

    // The focus is typed into at once.
    Click("Continue");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("City Power"));
    EXPECT_EQ(Text("UtilityName"), "City Power");
}

TEST_F(ProjectFormKeyboard, AStepChangeByTheKeyboardOnTheTabsLeavesTheFocusThere) {
    StartProject();
    QTabBar* bar = Find<QTabWidget>("PageControl1")->tabBar();
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(Page(), "Step2");
    EXPECT_EQ(QApplication::focusWidget(), bar);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(Page(), "Step3");
    EXPECT_EQ(QApplication::focusWidget(), bar);
}

TEST_F(ProjectFormKeyboard, AddingASystemStartsInItsNameAndReturnsToTheTree) {
    StartMultiProject();
    Click("Add");
    EXPECT_EQ(FocusName(), "SystemIndentification");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Supply fan"));
    Click("bibAddSystem");
    ASSERT_EQ(session->SystemCount(), 1);
    EXPECT_EQ(FocusName(), "tvwSystems");

    Click("Add");
    EXPECT_EQ(FocusName(), "SystemIndentification");
    Click("AddSystemGoBack");
    EXPECT_EQ(FocusName(), "tvwSystems");
}

} // namespace
