// What a screen reader meets in the project form and the report's windows: every control a person can
// reach has a name and its hint as description, in every step and view of single- and multi-system
// projects, and Tab visits each step's controls in reading order.
#include "ProjectFormFixture.h"
#include "support/AccessibilityWalk.h"
#include "support/WorkedExample.h"

#include "editing/EmailReportDialog.h"
#include "editing/FormWidgets.h"
#include "editing/ReportWindows.h"
#include "report/ReportOptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cctype>
#include <functional>
#include <vector>

namespace {

class Accessibility;

struct View {
    const char* name;
    std::function<void(Accessibility&)> walk;
};

class Accessibility : public ProjectFormTest {
protected:
    void Check(const QString& state) { Check(*form, state); }
    void Check(QWidget& window, const QString& state) {
        QApplication::processEvents();
        for (const QString& fault : AccessibilityWalk::NamingFaults(&window))
            faults << state + QStringLiteral(": ") + fault;
    }
    void CheckTabOrder(const QString& state) {
        for (const QString& fault : AccessibilityWalk::TabOrderFaults(Find("PageControl1")))
            faults << state + QStringLiteral(": ") + fault;
    }

    // A multi-system project with a fan and a pump, on Step 3.
    void StartFanAndPumpProject() {
        StartMultiProject();
        for (int application : {0, 1}) {
            Click("Add");
            Choose("AppType", application);
            Enter("SystemIndentification", QStringLiteral("System %1").arg(application + 1));
            Enter("A108", QStringLiteral("10"));
            Click("bibAddSystem");
        }
    }

    void ClickNode(QTreeWidgetItem* item) {
        auto* tree = Find<QTreeWidget>("tvwSystems");
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // Each page of a page control in turn.
    void CheckPages(const char* pages, const QString& state) {
        auto* tabs = Find<QTabWidget>(pages);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            tabs->setCurrentIndex(i);
            Check(state + QLatin1Char('/') + tabs->widget(i)->objectName());
        }
    }

    // One line per way into the form, each walking the views it shows.
    static const std::vector<View>& Views() {
        static const std::vector<View> views = {
            {"introduction",
             [](Accessibility& t) {
                 t.session->Settings.ShowIntroScreen = true;
                 t.StartProject();
                 t.Check(QStringLiteral("introduction"));
                 t.session->Settings.ShowIntroScreen = false;
                 t.Click("BitBtn22");
             }},
            {"single-system steps of each application",
             [](Accessibility& t) {
                 for (int application : {0, 1, 2}) {
                     t.StartProject(application);
                     const QString app = QStringLiteral("application %1, ").arg(application);
                     for (int step = 1; step <= 5; ++step) {
                         t.ClickTab(step);
                         ASSERT_TRUE(t.Shown("PageControl1"));
                         t.Check(app + QString::fromStdString(t.Page()));
                     }
                     t.form->CloseForm();
                 }
             }},
            {"single-system calculation and graphs",
             [](Accessibility& t) {
                 t.StartProject();
                 t.ClickTab(4);
                 t.Click("BitBtn12");
                 t.Check(QStringLiteral("system calculation"));
                 t.Click("PowerRequiredGraph");
                 t.CheckPages("GraphControl", QStringLiteral("graphs"));
                 t.Click("BitBtn5");
             }},
            {"multi-system overview, system definition, estimation and report",
             [](Accessibility& t) {
                 t.StartFanAndPumpProject();
                 auto* tree = t.Find<QTreeWidget>("tvwSystems");
                 // The project, its first category and that category's first system, found anew after
                 // each click.
                 const auto node = [tree](int depth) {
                     QTreeWidgetItem* item = tree->topLevelItem(0);
                     for (int d = 0; d < depth && item; ++d) item = item->child(0);
                     return item;
                 };
                 for (int depth = 0; depth < 3; ++depth) {
                     ASSERT_NE(node(depth), nullptr) << depth << " " << t.messages.LastText().toStdString();
                     t.ClickNode(node(depth));
                     t.Check(QStringLiteral("overview at level %1").arg(depth));
                 }
                 t.Click("Add");
                 t.Check(QStringLiteral("adding a system"));
                 t.Click("AddSystemGoBack");
                 t.ClickNode(node(2));
                 t.Click("Edit");
                 t.Check(QStringLiteral("updating a system"));
                 t.Click("bibUpdateSystem");
                 t.ClickTab(4);
                 t.Check(QStringLiteral("multi-system Step4"));
                 t.ClickTab(5);
                 t.Check(QStringLiteral("multi-system Step5"));
                 t.ClickTab(4);
                 t.Click("BitBtn14");
                 t.Check(QStringLiteral("project payback graph"));
             }},
        };
        return views;
    }

public:
    static size_t ViewCount() { return Views().size(); }
    static const char* ViewName(size_t i) { return Views()[i].name; }

protected:
    QStringList faults;
};

// Each way in on a fresh form and session.
class AccessibleViews : public Accessibility, public ::testing::WithParamInterface<size_t> {};

TEST_P(AccessibleViews, EveryReachableControlHasANameAndItsHintAsDescription) {
    Views()[GetParam()].walk(*this);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ProjectForm, AccessibleViews,
                         ::testing::Range(size_t(0), AccessibleViews::ViewCount()), [](const auto& info) {
                             std::string name;
                             for (char c : std::string(AccessibleViews::ViewName(info.param)))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(Accessibility, TabFollowsTheReadingOrderInEveryStep) {
    StartProject();
    for (int step = 1; step <= 5; ++step) {
        ClickTab(step);
        CheckTabOrder(QString::fromStdString(Page()));
    }
    form->CloseForm();
    StartFanAndPumpProject();
    CheckTabOrder(QStringLiteral("multi-system overview"));
    Click("Add");
    CheckTabOrder(QStringLiteral("adding a system"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// ---- the report's windows ------------------------------------------------------------------

class ReportAccessibility : public Accessibility {
protected:
    ReportAccessibility()
        : runner_([this](QDialog& d) {
              d.show();
              if (onDialog) onDialog(d);
              return int(QDialog::Rejected);
          }) {
        StartProject();
        session->Project.SetSystemCount(1);
        MakeWorkedExampleFan(*session->Project.System(1));
        session->ProjectFileName = dir_.filePath(QStringLiteral("plant.KRVLEProj"));
        ReportOptions::SummaryOnly().Save(session->Regist);
    }
    std::function<void(QDialog&)> onDialog;
    QTemporaryDir dir_;
    ReportDialogRunnerScope runner_;
};

TEST_F(ReportAccessibility, ThePreviewTakesMostOfTheScreenWithThePageAsWideAsTheWindow) {
    bool shown = false;
    onDialog = [&](QDialog& d) {
        shown = true;
        ASSERT_NE(dynamic_cast<QPrintPreviewDialog*>(&d), nullptr);
        const QRect available = d.screen()->availableGeometry();
        EXPECT_GE(d.width(), available.width() * 3 / 4);
        EXPECT_GE(d.height(), available.height() * 3 / 4);
        EXPECT_TRUE(available.contains(d.geometry()));
        auto* pages = d.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
        Check(d, QStringLiteral("report preview"));
    };
    PreviewReport(*session, form.get());
    EXPECT_TRUE(shown) << messages.LastText().toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportAccessibility, EveryControlOfTheEmailDialogHasAName) {
    bool shown = false;
    onDialog = [&](QDialog& d) {
        shown = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("TEmailReport"));
        Check(d, QStringLiteral("e-mail"));
        for (const QString& fault : AccessibilityWalk::TabOrderFaults(&d)) faults << fault;
    };
    EmailReport(*session, form.get());
    EXPECT_TRUE(shown) << messages.LastText().toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// ---- how a window's controls get their names ------------------------------------------------

TEST(NameControls, ACaptionNamesTheControlAfterItInItsLineAndHintsBecomeDescriptions) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    const auto edit = [&window](const char* name) {
        auto* e = new QLineEdit(&window);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // Row 0: caption, currency symbol, edit. Row 1: caption, then a line of "(" edit ")" edit.
    grid->addWidget(FormUi::Caption(QString(), QStringLiteral("Drive Cost:"), &window), 0, 0);
    grid->addWidget(FormUi::Unit(QString(), QStringLiteral("$"), &window), 0, 1);
    grid->addWidget(edit("cost"), 0, 2);
    grid->addWidget(FormUi::Caption(QString(), QStringLiteral("Telephone:"), &window), 1, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(FormUi::Label(QString(), QStringLiteral("("), &window));
    line->addWidget(edit("area"));
    line->addWidget(FormUi::Label(QString(), QStringLiteral(")"), &window));
    line->addWidget(edit("number"));
    grid->addLayout(line, 1, 1, 1, 2);
    // Row 2: a caption before a named control and a button with a caption of its own.
    grid->addWidget(FormUi::Caption(QString(), QStringLiteral("Zip:"), &window), 2, 0);
    QLineEdit* zip = edit("zip");
    zip->setAccessibleName(QStringLiteral("Postal code"));
    zip->setToolTip(QStringLiteral("Five digits"));
    grid->addWidget(zip, 2, 1);
    grid->addWidget(FormUi::Caption(QString(), QStringLiteral("Logo:"), &window), 3, 0);
    QPushButton* button = FormUi::Button(QStringLiteral("pick"), QStringLiteral("&Select"), {}, &window);
    grid->addWidget(button, 3, 1);

    FormUi::NameControls(&window);
    window.show();

    const auto name = [&window](const char* object) {
        QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(object));
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(name("cost"), QStringLiteral("Drive Cost:"));
    EXPECT_EQ(name("area"), QStringLiteral("Telephone:"));
    EXPECT_TRUE(name("number").isEmpty()); // only the first control of the line; the walk finds it
    EXPECT_EQ(name("zip"), QStringLiteral("Postal code"));
    EXPECT_EQ(name("pick"), QStringLiteral("Select"));
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Zip:") || label->text() == QStringLiteral("Logo:")) {
            EXPECT_EQ(label->buddy(), nullptr) << label->text().toStdString();
        }
    }

    // The hint is the description, also after it changes.
    EXPECT_EQ(zip->accessibleDescription(), QStringLiteral("Five digits"));
    zip->setToolTip(QStringLiteral("Five or nine digits"));
    EXPECT_EQ(zip->accessibleDescription(), QStringLiteral("Five or nine digits"));
    EXPECT_EQ(AccessibilityWalk::NamingFaults(&window),
              QStringList{QStringLiteral("QWidget/number (QLineEdit): no name")});
}
