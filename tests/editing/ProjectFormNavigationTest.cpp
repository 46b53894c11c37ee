// The project form's frame: entering it, moving between the steps, leaving it.
#include "ProjectFormFixture.h"

#include <QCheckBox>

namespace {

using ProjectFormNavigation = ProjectFormTest;

// On the first step there is no earlier step to go to, so GoBack hides the whole form instead of
// changing the page.
TEST_F(ProjectFormNavigation, GoBackOnTheFirstStepClosesTheForm) {
    StartProject();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(Page(), "Step1");
    Click("GoBack");
    EXPECT_FALSE(form->isVisible());
}

// The tab captions differ between project types 0 and 1, so both are checked. Each pass enters the
// form afresh and closes it at the end, so the next pass starts from a new entry.
TEST_F(ProjectFormNavigation, AllFiveStepTabsShowWholeAtTheFormsSize) {
    for (int type : {0, 1}) {
        session->ProjectType = type;
        Reenter();
        QTabBar* bar = Find<QTabWidget>("PageControl1")->tabBar();
        ASSERT_EQ(bar->count(), 5);
        // The form is at least 1000 wide and exactly 700 high in both types, and the captions must
        // fit within that room.
        EXPECT_GE(form->width(), 1000);
        EXPECT_EQ(form->height(), 700);
        // No caption is shortened: the tabs need no more room than the bar has.
        EXPECT_LE(bar->sizeHint().width(), bar->width()) << "project type " << type;
        for (int i = 0; i < 5; ++i) {
            // Each tab must lie wholly inside the bar and be wider than its caption's advance in
            // the bar's font. So no tab is clipped at the edge and no caption is elided.
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "tab " << i << " of project type " << type;
            EXPECT_GT(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                << "tab " << i << " of project type " << type;
            // A caption cut short is there whole as the hint.
            EXPECT_EQ(bar->tabToolTip(i), bar->tabText(i));
        }
        form->CloseForm();
    }
}

// On Steps 1 to 4 Continue is offered and Close is not. After the fourth Continue, on Step 5, the
// two swap. GoBack from Step 5 lands on Step 4 and brings Continue back.
TEST_F(ProjectFormNavigation, ContinueWalksTheStepsAndTheLastStepOffersClose) {
    StartProject();
    for (const char* step : {"Step2", "Step3", "Step4", "Step5"}) {
        EXPECT_TRUE(Shown("Continue"));
        EXPECT_FALSE(Shown("CloseButton"));
        Click("Continue");
        EXPECT_EQ(Page(), step);
    }
    EXPECT_TRUE(Shown("CloseButton"));
    EXPECT_FALSE(Shown("Continue"));
    Click("GoBack");
    EXPECT_EQ(Page(), "Step4");
    EXPECT_TRUE(Shown("Continue"));

    // Continue first returns to Step 5, so that Close is there to press.
    Click("Continue");
    Click("CloseButton");
    EXPECT_FALSE(form->isVisible());
    // The next entry starts on the first step again.
    Reenter();
    EXPECT_EQ(Page(), "Step1");
}

// Entering 5 in A125 on Step 3 makes the duty cycle wrong; the expected message is the one
// TotalMessage builds for 105. Every way off Step 3 is then refused with that one message: the
// Step 4 tab, Continue, GoBack and CloseForm. Only once A125 is back to 0 does CloseForm succeed,
// and it does so silently.
TEST_F(ProjectFormNavigation, AWrongDutyCycleKeepsThePersonOnStep3) {
    StartProject();
    Click("Continue");
    Click("Continue");
    ASSERT_EQ(Page(), "Step3");
    Enter("A125", QStringLiteral("5"));
    EXPECT_TRUE(messages.Messages().empty()) << "leaving a field checks silently";

    ClickTab(4);
    EXPECT_EQ(Page(), "Step3");
    EXPECT_EQ(Texts(), std::vector<std::string>{TotalMessage(105)});

    for (const char* button : {"Continue", "GoBack"}) {
        // The log is emptied before each press, so Texts holds only the message that this press
        // produced.
        messages.Reset();
        Click(button);
        EXPECT_EQ(Page(), "Step3") << button;
        EXPECT_EQ(Texts(), std::vector<std::string>{TotalMessage(105)}) << button;
    }

    messages.Reset();
    // CloseForm reports the refusal by returning false and leaves the form shown.
    EXPECT_FALSE(form->CloseForm());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Page(), "Step3");
    EXPECT_EQ(Texts(), std::vector<std::string>{TotalMessage(105)});

    Enter("A125", QStringLiteral("0"));
    messages.Reset();
    EXPECT_TRUE(form->CloseForm());
    EXPECT_TRUE(messages.Messages().empty());
}

// setText changes A116 without the field-leave that Enter performs, so the wrong value is found
// only when a tab is chosen. Step 3's own tab is still reached without a message; going from there
// to Step 2 is refused with the message for 149.
TEST_F(ProjectFormNavigation, TheStep3TabIsAlwaysOpenOtherTabsOnlyWithAValidDutyCycle) {
    StartProject();
    // A duty cycle that went wrong while Step 3 was not shown.
    Find<QLineEdit>("A116")->setText(QStringLiteral("50"));
    ClickTab(3);
    EXPECT_EQ(Page(), "Step3");
    EXPECT_TRUE(messages.Messages().empty());
    ClickTab(2);
    EXPECT_EQ(Page(), "Step3");
    EXPECT_EQ(Texts(), std::vector<std::string>{TotalMessage(149)});
}

// BitBtn12 on the Step 4 overview opens one system's calculation, after which ReturnToEstimation
// is true. GoBack then swaps the overview back in and stays on Step 4 rather than going to Step 3.
TEST_F(ProjectFormNavigation, GoBackFromOneSystemsCalculationReturnsToTheOverview) {
    StartProject();
    for (int i = 0; i < 3; ++i) Click("Continue");
    ASSERT_EQ(Page(), "Step4");
    EXPECT_TRUE(Shown("pnlStp4_Over"));
    Click("BitBtn12");
    EXPECT_TRUE(Shown("pnlStp4_SystCalc"));
    EXPECT_FALSE(Shown("pnlStp4_Over"));
    EXPECT_TRUE(form->ReturnToEstimation());
    Click("GoBack");
    EXPECT_EQ(Page(), "Step4");
    EXPECT_TRUE(Shown("pnlStp4_Over"));
    EXPECT_FALSE(Shown("pnlStp4_SystCalc"));
}

// The help and calculator buttons are hidden while one system's calculation is shown. They must
// come back by each way of leaving it: GoBack, any step's tab, and a new entry to the form.
TEST_F(ProjectFormNavigation, HelpAndCalculatorComeBackWhenOneSystemsCalculationIsLeft) {
    const auto rightButtonsShown = [this] { return Shown("HelpButton") && Shown("CalculatorButton"); };
    for (int type : {0, 1}) {
        if (type == 0) {
            StartProject();
        } else {
            // With no systems, BitBtn12 asks to add one instead of opening a calculation (see the
            // Step 4 tests). So a project of several systems first gets one system through the
            // overview.
            StartMultiProject();
            Click("Add");
            Enter("SystemIndentification", QStringLiteral("Supply fan"));
            Click("bibAddSystem");
            ASSERT_EQ(session->SystemCount(), 1);
        }
        ClickTab(4);
        ASSERT_TRUE(rightButtonsShown()) << "project type " << type;
        Click("BitBtn12");
        ASSERT_TRUE(Shown("pnlStp4_SystCalc"));
        EXPECT_FALSE(rightButtonsShown()) << "project type " << type;
        Click("GoBack");
        EXPECT_TRUE(Shown("pnlStp4_Over"));
        EXPECT_TRUE(rightButtonsShown()) << "back on the overview, project type " << type;
        for (int step = 1; step <= 5; ++step) {
            ClickTab(step);
            EXPECT_TRUE(rightButtonsShown()) << Page() << " of project type " << type;
        }
        // Leaving the calculation by another step's tab brings them back too.
        ClickTab(4);
        Click("BitBtn12");
        ClickTab(5);
        EXPECT_TRUE(rightButtonsShown()) << "Step 5 after the calculation, project type " << type;
        form->CloseForm();
        // And so does the next entry.
        Reenter();
        EXPECT_TRUE(rightButtonsShown()) << "entered again, project type " << type;
        form->CloseForm();
    }
}

// From Step 4, PowerRequiredGraph swaps the step pages for the graph panel with its power tab in
// front. BitBtn5 swaps them back, still on Step 4.
TEST_F(ProjectFormNavigation, GraphButtonsOpenTheirChartAndGoBackReturnsToTheSteps) {
    StartProject();
    for (int i = 0; i < 3; ++i) Click("Continue");
    Click("PowerRequiredGraph");
    EXPECT_TRUE(Shown("GraphPanel"));
    EXPECT_FALSE(Shown("PageControl1"));
    EXPECT_EQ(Find<QTabWidget>("GraphControl")->currentWidget()->objectName().toStdString(),
              "tasGrph_Syst_PowrRequ");
    Click("BitBtn5");
    EXPECT_FALSE(Shown("GraphPanel"));
    EXPECT_TRUE(Shown("PageControl1"));
    EXPECT_EQ(Page(), "Step4");
}

// One row of the intro table: the stored setting, whether the project was reopened, and whether
// the introduction panel is expected.
struct IntroCase {
    const char* name;
    bool showIntro;
    bool reopened;
    bool introShown;
};
// Lets googletest print a failing case by its name instead of its raw bytes.
void PrintTo(const IntroCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectFormIntro : public ProjectFormTest, public ::testing::WithParamInterface<IntroCase> {};

// The intro panel shows only when the setting asks for it and the project was not reopened;
// otherwise the main page shows at once. The IntroScreen box mirrors the setting either way, and
// BitBtn22 leaves the introduction for Step 1.
TEST_P(ProjectFormIntro, TheIntroductionOnlyForANewProjectWhenItIsWanted) {
    const IntroCase& c = GetParam();
    session->Settings.ShowIntroScreen = c.showIntro;
    session->ProjectReopened = c.reopened;
    form->ShowModal();
    EXPECT_EQ(Shown("ProjectPanel"), c.introShown);
    EXPECT_EQ(Shown("MainPage"), !c.introShown);
    EXPECT_EQ(Find<QCheckBox>("IntroScreen")->isChecked(), c.showIntro);
    if (c.introShown) {
        Click("BitBtn22");
        EXPECT_TRUE(Shown("MainPage"));
        EXPECT_EQ(Page(), "Step1");
    }
}

// The last argument names each instance after the case's name field, so a failure reads as, for
// example, Cases/ProjectFormIntro.TheIntroductionOnlyForANewProjectWhenItIsWanted/ReopenedSkipsIt.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectFormIntro,
                         ::testing::Values(IntroCase{"NewProjectWithIntro", true, false, true},
                                           IntroCase{"ReopenedSkipsIt", true, true, false},
                                           IntroCase{"NotWanted", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFormNavigation, TitlesFollowTheProjectTypeAtEveryEntry) {
    // Found once before the first entry and used across three entries, so the same tab widget
    // serves each ShowModal. Its captions must therefore be rewritten at every entry to follow the
    // project type.
    QTabWidget* pages = Find<QTabWidget>("PageControl1");
    StartProject();
    EXPECT_EQ(pages->tabText(0).toStdString(), "Step 1. Customer Information");
    EXPECT_EQ(pages->tabText(2).toStdString(), "Step 3. Define System");
    EXPECT_EQ(Text("lblStp1_Titl"), "Customer Information");
    // A single system has the large duty-cycle graph; its page is not shown yet.
    EXPECT_TRUE(Find("DutyCycleButton")->isVisibleTo(Find("Step3")));
    form->CloseForm();

    // Switching to type 1 between entries must replace the single-system captions with the project
    // wording and hide the duty-cycle button on Step 3.
    session->ProjectType = 1;
    form->ShowModal();
    EXPECT_EQ(pages->tabText(0).toStdString(), "Step 1. Project and Customer Information");
    EXPECT_EQ(pages->tabText(2).toStdString(), "Step 3. Define System(s) / Project Overview");
    EXPECT_EQ(Text("Step3Label"), "Define System(s) / Project Overview");
    ClickTab(3);
    EXPECT_FALSE(Shown("DutyCycleButton"));
    form->CloseForm();

    // Back on type 0, the single-system caption and the duty-cycle button return, so nothing of
    // type 1 lingers.
    session->ProjectType = 0;
    form->ShowModal();
    EXPECT_EQ(pages->tabText(2).toStdString(), "Step 3. Define System");
    ClickTab(3);
    EXPECT_TRUE(Shown("DutyCycleButton"));
}

// Help is pressed on Step 1 and again on Step 3; desktop.helpTopics records one topic per press,
// in order.
TEST_F(ProjectFormNavigation, HelpShowsTheTopicOfTheStep) {
    StartProject();
    Click("HelpButton");
    Click("Continue");
    Click("Continue");
    Click("HelpButton");
    EXPECT_EQ(desktop.helpTopics, (std::vector<QString>{QStringLiteral("Step_1"), QStringLiteral("Step_3")}));
}

// On Step 5 G3 is clicked, which leaves it unchecked, and IntroScreen is checked before closing.
// Close must then write the report options under PRG and PROGRAM in the store and copy the
// IntroScreen choice to the session settings.
TEST_F(ProjectFormNavigation, ClosingStoresTheReportOptionsAndTheIntroductionChoice) {
    StartProject();
    for (int i = 0; i < 4; ++i) Click("Continue");
    Click("G3");
    Find<QCheckBox>("IntroScreen")->setChecked(true);
    Click("CloseButton");
    EXPECT_EQ(store->Value(QStringLiteral("PRG"), QStringLiteral("G3")).toStdString(), "0");
    EXPECT_EQ(store->Value(QStringLiteral("PRG"), QStringLiteral("G2")).toStdString(), "1");
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("L2")).toStdString(), "1");
    EXPECT_TRUE(session->Settings.ShowIntroScreen);

    // Shown again, the form reads them back.
    form->ShowModal();
    EXPECT_FALSE(Find<QCheckBox>("G3")->isChecked());
}

TEST_F(ProjectFormNavigation, ReportSectionsFollowTheFullReportChoice) {
    StartProject();
    for (int i = 0; i < 4; ++i) Click("Continue");
    Click("Page_R1");
    for (const char* name : {"Page_R2b", "Page_R2c", "G1", "G6"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    Click("Page_R2");
    for (const char* name : {"Page_R2b", "Page_R2c", "G1", "G6"})
        EXPECT_TRUE(Find(name)->isEnabled()) << name;

    // One section always stays.
    Click("Page_R2b");
    EXPECT_TRUE(messages.Messages().empty());
    // Page_R2b was clicked without any message. Clicking Page_R2c is then answered with the one
    // message, and Page_R2b ends checked.
    Click("Page_R2c");
    EXPECT_TRUE(Find<QCheckBox>("Page_R2b")->isChecked());
    EXPECT_EQ(Texts(), std::vector<std::string>{"At least one report section has to be selected."});
}

} // namespace
