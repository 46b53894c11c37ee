// Program Setup's "Economics" page and the report layout's choice of the life-cycle page, worked
// through their controls from the main window.
#include "ProgramSetupFixture.h"

#include <QSpinBox>

namespace {

class EconomicsSetup : public ProgramSetup {
protected:
    // Types without the Return that ProgramSetup's Type presses.
    static void Type(QDialog& d, const char* name, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(d, name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void ToEconomicsPage(QDialog& d) {
        auto* pages = Find<QTabWidget>(d, "PageControl1");
        while (pages->currentIndex() < pages->count() - 1 &&
               pages->tabText(pages->currentIndex()) != QStringLiteral("Economics"))
            QTest::mouseClick(Find(d, "NextButton"), Qt::LeftButton);
        ASSERT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Economics"));
    }
    // Everything the person sets on the page: 20 years, 7.5 %, 3 %, 150 per drive, nominal.
    static void SetEverything(QDialog& d) {
        ToEconomicsPage(d);
        auto* period = Find<QSpinBox>(d, "EconPeriod");
        period->setFocus();
        period->selectAll();
        QTest::keyClicks(period, QStringLiteral("20"));
        Type(d, "EconDiscount", QStringLiteral("7.5"));
        Type(d, "EconEscalation", QStringLiteral("3"));
        Type(d, "EconMaintenance", QStringLiteral("150"));
        Click(d, "EconNominal");
    }
    static Economics::Settings Everything() {
        Economics::Settings s;
        s.PeriodYears = 20;
        s.DiscountRate = 0.075;
        s.Escalation = 0.03;
        s.MaintenanceChange = 150;
        s.Basis = Economics::RateBasis::Nominal;
        return s;
    }
    QString Stored(const char* name) const {
        return store->Value(QStringLiteral("ECON"), QString::fromLatin1(name));
    }
};

TEST_F(EconomicsSetup, OkStoresThePageAndGivesItToTheOpenProject) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "project open" : "no project");
        session->Economics = EconomicsState{};
        session->ProjectActive = active;
        session->ProjectModified = false;
        Open([](QDialog& d) {
            ToEconomicsPage(d);
            EXPECT_EQ(Find<QSpinBox>(d, "EconPeriod")->value(), 15);
            EXPECT_EQ(Find<QLineEdit>(d, "EconDiscount")->text(), QStringLiteral("5"));
            EXPECT_EQ(Find<QLineEdit>(d, "EconEscalation")->text(), QStringLiteral("2"));
            EXPECT_TRUE(Find<QRadioButton>(d, "EconReal")->isChecked());
            SetEverything(d);
            QTest::mouseClick(Find(d, "SelectBtn"), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(session->Economics.Program, Everything());
        EXPECT_EQ(Stored("PERIOD"), QStringLiteral("20"));
        EXPECT_EQ(Stored("DISCOUNT"), QStringLiteral("7.5"));
        EXPECT_EQ(Stored("ESCALATION"), QStringLiteral("3"));
        EXPECT_EQ(Stored("MAINTENANCE"), QStringLiteral("150"));
        EXPECT_EQ(Stored("NOMINAL"), QStringLiteral("1"));
        EXPECT_EQ(session->Economics.Project.has_value(), active);
        if (active) {
            EXPECT_EQ(*session->Economics.Project, Everything());
        }
        EXPECT_EQ(session->ProjectModified, active);
    }
    session->ProjectActive = false;
}

TEST_F(EconomicsSetup, TheDialogShowsTheOpenProjectsOwnValues) {
    Economics::Settings own = Everything();
    own.PeriodYears = 8;
    session->Economics.Project = own;
    session->ProjectActive = true;
    session->ProjectModified = false;
    Open([](QDialog& d) {
        // Straight to the page: walking past the CO2 factors would leave their edits, which marks the
        // project.
        Find<QTabWidget>(d, "PageControl1")->setCurrentWidget(Find(d, "ctsEconomics"));
        EXPECT_EQ(Find<QSpinBox>(d, "EconPeriod")->value(), 8);
        EXPECT_EQ(Find<QLineEdit>(d, "EconDiscount")->text(), QStringLiteral("7.5"));
        EXPECT_TRUE(Find<QRadioButton>(d, "EconNominal")->isChecked());
        // Unchanged, Ok stores nothing of the page and leaves the project as it was.
        QTest::mouseClick(Find(d, "SelectBtn"), Qt::LeftButton);
    });
    EXPECT_FALSE(store->Contains(QStringLiteral("ECON"), QStringLiteral("PERIOD")));
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(session->Economics.Program, Economics::Settings{});
    session->ProjectActive = false;
}

TEST_F(EconomicsSetup, AValueOutOfRangeKeepsTheDialogOpenAndStoresNothing) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* named;
    };
    for (const Case& c :
         {Case{"EconDiscount", "150", "Discount rate"}, Case{"EconDiscount", "-1", "Discount rate"},
          Case{"EconEscalation", "-100", "Energy price escalation"},
          Case{"EconMaintenance", "abc", "Yearly maintenance change"},
          Case{"EconDiscount", "", "Discount rate"}}) {
        SCOPED_TRACE(std::string(c.edit) + "=" + c.typed);
        messages.Reset();
        Open([&](QDialog& d) {
            ToEconomicsPage(d);
            Type(d, c.edit, QString::fromLatin1(c.typed));
            QTest::mouseClick(Find(d, "PageControl1"), Qt::LeftButton); // elsewhere
            Find<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
            QTest::mouseClick(Find(d, "SelectBtn"), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Find<QTabWidget>(d, "PageControl1")->currentWidget()->objectName(), "ctsEconomics");
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
            EXPECT_TRUE(messages.LastText().startsWith(QString::fromLatin1(c.named)))
                << messages.LastText().toStdString();
        });
        EXPECT_FALSE(store->Contains(QStringLiteral("ECON"), QStringLiteral("DISCOUNT")));
        EXPECT_EQ(session->Economics.Program, Economics::Settings{});
    }
}

TEST_F(EconomicsSetup, TheReportPageIsChosenOnTheReportLayoutPage) {
    Open([](QDialog& d) {
        auto* box = Find<QCheckBox>(d, "EconReportPage");
        EXPECT_EQ(box->parentWidget()->objectName(), "ctsReportLayout");
        EXPECT_FALSE(box->isChecked());
        Find<QTabWidget>(d, "PageControl1")->setCurrentWidget(Find(d, "ctsReportLayout"));
        Click(d, "EconReportPage");
        QTest::mouseClick(Find(d, "SelectBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(session->Economics.ReportPage);
    EXPECT_EQ(Stored("PAGE"), QStringLiteral("1"));
    // Cancel puts nothing back into the session or the store.
    Open([](QDialog& d) {
        Click(d, "EconReportPage");
        SetEverything(d);
        QTest::mouseClick(Find(d, "Cancel_Button"), Qt::LeftButton);
    });
    EXPECT_TRUE(session->Economics.ReportPage);
    EXPECT_EQ(session->Economics.Program, Economics::Settings{});
    EXPECT_FALSE(store->Contains(QStringLiteral("ECON"), QStringLiteral("PERIOD")));
}

} // namespace
