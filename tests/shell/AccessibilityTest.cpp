// What a screen reader meets in the shell's windows: every control a person can reach has a name and
// its hint as description.
#include "ShellFixture.h"
#include "support/AccessibilityWalk.h"

#include "settings/ProgramSetupSettings.h"
#include "shell/AutoUpdateSelectionDialog.h"
#include "shell/CompanyLogoDialog.h"
#include "shell/FormulaCalculatorDialog.h"
#include "shell/HelpWindow.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/ProxyDialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

class Accessibility;

struct Window {
    const char* name;
    std::function<void(Accessibility&)> walk;
};

class Accessibility : public ShellTest {
protected:
    Accessibility() {
        session->Separators = Parameters::NumberSeparators{};
        Load_OPT2(*session);
    }

    // Shows the window (if not shown) and records what it lacks, under `state`.
    void Check(QWidget& window, const QString& state) {
        if (!window.isVisible()) window.show();
        QApplication::processEvents();
        for (const QString& fault : AccessibilityWalk::NamingFaults(&window))
            faults << state + QStringLiteral(": ") + fault;
    }

    // Each page of the window's page control in turn.
    void CheckPages(QWidget& window, const QString& state) {
        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        ASSERT_NE(pages, nullptr) << state.toStdString();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setTabVisible(i, true);
            pages->setCurrentIndex(i);
            Check(window, state + QLatin1Char('/') + pages->widget(i)->objectName());
        }
    }

    // One line per window the shell can show, with the states that show other controls.
    static const std::vector<Window>& Windows() {
        static const std::vector<Window> windows = {
            {"main window",
             [](Accessibility& t) {
                 t.Start();
                 t.Check(*t.form, QStringLiteral("main window"));
                 // Too narrow for the toolbar: its extension button appears.
                 t.form->resize(160, 300);
                 t.Check(*t.form, QStringLiteral("narrow main window"));
             }},
            {"about box",
             [](Accessibility& t) {
                 AboutBox about(*t.session);
                 t.Check(about, QStringLiteral("about box"));
             }},
            {"automatic updates",
             [](Accessibility& t) {
                 AutoUpdateSelectionDialog question(*t.session);
                 question.SetProxyWindow([] {});
                 t.Check(question, QStringLiteral("automatic updates"));
             }},
            {"program setup",
             [](Accessibility& t) {
                 for (bool active : {false, true}) {
                     t.session->ProjectActive = active;
                     ProgramSetupDialog setup(*t.session);
                     t.CheckPages(setup, active ? QStringLiteral("program setup, project active")
                                                : QStringLiteral("program setup"));
                 }
             }},
            {"company logo",
             [](Accessibility& t) {
                 CompanyLogoDialog logo(*t.session);
                 t.Check(logo, QStringLiteral("company logo"));
             }},
            {"formulas, English units",
             [](Accessibility& t) {
                 FormulaCalculatorDialog formulas(*t.session, Formulas::UnitSystem::English);
                 t.CheckPages(formulas, QStringLiteral("formulas (English)"));
             }},
            {"formulas, metric units",
             [](Accessibility& t) {
                 FormulaCalculatorDialog formulas(*t.session, Formulas::UnitSystem::Metric);
                 t.CheckPages(formulas, QStringLiteral("formulas (metric)"));
             }},
            {"help window",
             [](Accessibility& t) {
                 HelpWindow help(QString{});
                 help.ShowTopic(QStringLiteral("HLP_CONTENTS"));
                 t.Check(help, QStringLiteral("help window"));
             }},
            {"proxy server",
             [](Accessibility& t) {
                 ProxyDialog proxy(*t.session, nullptr);
                 t.Check(proxy, QStringLiteral("proxy server"));
             }},
            {"application selection",
             [](Accessibility& t) {
                 ApplicationSelectionDialog selection(*t.session);
                 t.Check(selection, QStringLiteral("application selection"));
             }},
        };
        return windows;
    }

    QStringList faults;
};

TEST_F(Accessibility, EveryReachableControlOfEveryShellWindowHasANameAndItsHintAsDescription) {
    for (const Window& w : Windows()) {
        SCOPED_TRACE(w.name);
        w.walk(*this);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Qt's own button for the commands a narrow window cannot show reads as a check box without a name.
TEST_F(Accessibility, TheToolbarsExtensionButtonIsNamedAndTheWalkWouldSeeItUnnamed) {
    Start();
    form->resize(160, 300);
    QApplication::processEvents();
    auto* extension = form->findChild<QToolBar*>(QStringLiteral("EnergyEstimator"))
                          ->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    ASSERT_TRUE(extension->isVisible());
    EXPECT_EQ(extension->accessibleName(), QStringLiteral("More commands"));
    EXPECT_TRUE(AccessibilityWalk::NamingFaults(form.get()).isEmpty());
    extension->setAccessibleName(QString());
    EXPECT_EQ(AccessibilityWalk::NamingFaults(form.get()),
              QStringList{QStringLiteral(
                  "TForm1/EnergyEstimator/qt_toolbar_ext_button (QToolBarExtension): no name")});
}

TEST_F(Accessibility, EveryMenuCommandHasACaption) {
    for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                EXPECT_FALSE(QString(action->text()).remove(QLatin1Char('&')).trimmed().isEmpty())
                    << menu->objectName().toStdString() << " " << action->objectName().toStdString();
            }
        }
    }
}

} // namespace
