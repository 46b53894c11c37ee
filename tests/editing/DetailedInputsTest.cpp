// Step 3's inputs of the detailed estimate: shown only while it is on, each for its application,
// named and hinted, and carried between the form and the stored system.
#include "ProjectFormFixture.h"

#include "editing/FormHelpers.h"
#include "results/ListItems.h"

#include <QDoubleSpinBox>

namespace {

class DetailedInputs : public ProjectFormTest {
protected:
    void OnStep3(int application) {
        StartProject(application);
        Click("Continue");
        Click("Continue");
        ASSERT_EQ(Page(), "Step3");
    }
    QDoubleSpinBox* Box(const char* name) const { return Find<QDoubleSpinBox>(name); }
    // Types into the box as a person does and leaves it.
    void Type(const char* name, const QString& text) {
        QDoubleSpinBox* box = Box(name);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

TEST_F(DetailedInputs, HiddenWhileTheDetailedEstimateIsOff) {
    OnStep3(atPump);
    EXPECT_TRUE(Shown("pnlStp3_EditSyst_FlowMiniHead"));
    EXPECT_FALSE(Shown("pnlStp3_EditSyst_Detailed"));
    EXPECT_FALSE(Shown("DesignHead"));
    EXPECT_FALSE(Shown("MinSpeed"));
}

TEST_F(DetailedInputs, EachApplicationShowsItsOwnWhenOn) {
    session->Settings.Detailed.Enabled = true;
    OnStep3(atPump);
    struct Case {
        int app;
        bool head, fan;
    };
    for (const Case c :
         {Case{atPump, true, false}, Case{atFan, false, true}, Case{atCoolingTower, false, false}}) {
        SCOPED_TRACE(c.app);
        Choose("AppType", c.app);
        EXPECT_TRUE(Shown("MinSpeed"));
        EXPECT_EQ(Shown("DesignHead"), c.head);
        EXPECT_EQ(Shown("FanMinPressure"), c.fan);
        EXPECT_EQ(Shown("FanDesignPressure"), c.fan);
    }
    // Named for screen readers, with the hint as description and a range.
    for (const char* name : {"DesignHead", "FanMinPressure", "FanDesignPressure", "MinSpeed"}) {
        SCOPED_TRACE(name);
        QDoubleSpinBox* box = Box(name);
        EXPECT_FALSE(box->accessibleName().isEmpty());
        EXPECT_EQ(box->accessibleDescription(), box->toolTip());
        EXPECT_FALSE(box->toolTip().isEmpty());
        EXPECT_EQ(box->minimum(), 0.0);
    }
    EXPECT_EQ(Box("MinSpeed")->maximum(), 100.0);
    EXPECT_EQ(Box("DesignHead")->maximum(), 1000.0);
}

TEST_F(DetailedInputs, TypedValuesAreStoredAndHeldToTheirRange) {
    session->Settings.Detailed.Enabled = true;
    OnStep3(atPump);
    Type("DesignHead", QStringLiteral("120"));
    Type("MinSpeed", QStringLiteral("250")); // more than 100 % is not taken
    form->System().Update_Record_System(1);
    const Energy::DetailedInputs& d = session->Project.System(1)->Detailed();
    EXPECT_EQ(d.DesignHead, 120.0f);
    EXPECT_LE(d.MinSpeed, 100.0f);
}

// A stored system's detailed inputs survive the form even while they are hidden.
TEST_F(DetailedInputs, ALoadedSystemIsStoredBackWithThemOnOrOff) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        session->Settings.Detailed.Enabled = on;
        session->ProjectType = 1;
        session->Project.SetSystemCount(2);
        EnergySystem& s = *session->Project.System(1);
        s.SetAppType(atFan);
        s.SetMotorHp(20);
        s.SetMotorEfficiency(95);
        s.SetDetailed({0, 2.5f, 6, 35});
        form->ShowModal();
        form->Transfer_Record_To_System(1);
        EXPECT_EQ(Box("FanMinPressure")->value(), 2.5);
        form->System().Update_Record_System(2);
        EXPECT_EQ(session->Project.System(2)->Detailed(), s.Detailed());
    }
}

} // namespace

namespace {

class DetailedFigures : public DetailedInputs {
protected:
    void OnStep4WithTheWorkedExampleFan() {
        OnStep3(atFan);
        Choose("FanFlowControl",
               IndexOfItemData(FanFlowControlItems(CustomMethodNames(*session)), fcOutletDamper));
        Click("Continue");
        ASSERT_EQ(Page(), "Step4");
    }
};

TEST_F(DetailedFigures, Step4ShowsStandardAndDetailedSideBySide) {
    // Part-load off and nothing set: the detailed figures are the standard ones.
    session->Settings.Detailed = {true, false};
    OnStep4WithTheWorkedExampleFan();
    EXPECT_TRUE(Shown("pnlStp4_Detailed"));
    EXPECT_EQ(Text("Standard_SystemEnergysaved"), "69,736 kWh");
    EXPECT_EQ(Text("Detailed_SystemEnergysaved"), "69,736 kWh");
    EXPECT_EQ(Text("Detailed_ProjectEnergysaved"), "69,736 kWh");
    EXPECT_EQ(Find<QLabel>("Detailed_SystemEnergysaved")->accessibleName(),
              QStringLiteral("Detailed energy saved: 69,736 kWh"));
    EXPECT_EQ(Text("DetailedSummary"),
              "Detailed estimate: 69,736 kWh saved, 0.0 % below the standard estimate");
}

TEST_F(DetailedFigures, PartLoadLowersTheDetailedSavingsAndOffHidesThem) {
    session->Settings.Detailed = {true, true};
    OnStep4WithTheWorkedExampleFan();
    EXPECT_EQ(Text("Standard_SystemEnergysaved"), "69,736 kWh");
    EXPECT_NE(Text("Detailed_SystemEnergysaved"), "69,736 kWh");
    EXPECT_TRUE(
        QString::fromStdString(Text("DetailedSummary")).contains(QStringLiteral("% below the standard")));

    session->Settings.Detailed.Enabled = false;
    Click("GoBack");
    Click("Continue");
    ASSERT_EQ(Page(), "Step4");
    EXPECT_FALSE(Find("pnlStp4_Detailed")->isVisible());
}

} // namespace
