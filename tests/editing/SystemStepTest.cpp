// The system definition: field checks and estimates, the duty-cycle check, storing and loading a
// system, and the results it leads to.
#include "ProjectFormFixture.h"

#include "editing/FormHelpers.h"
#include "editing/ParameterEdits.h"
#include "results/ListItems.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>

namespace {

// Fixture for the Step 3 tests: one helper reaches Step 3 of a new project, and two read the
// duty-cycle display, which are the text colour of the total and the fill colour of each chart
// bar.
class SystemStepTest : public ProjectFormTest {
protected:
    // A new project on Step 3.
    void OnStep3(int application = 0) {
        // ASSERT_EQ here records a fatal failure but returns only from this helper, so a caller
        // that lands on the wrong page still runs its own checks afterwards. The two Continue
        // clicks are the page flow from the first page to Step3.
        StartProject(application);
        Click("Continue");
        Click("Continue");
        ASSERT_EQ(Page(), "Step3");
    }

    // The colour the total is painted in is how the tests see whether it is flagged: black for a
    // valid total, red for a wrong one.
    QColor TotalColour() const {
        return Find<QLabel>("TotalDutyCycle")->palette().color(QPalette::WindowText);
    }

    // The bars of the duty-cycle chart and their colour.
    std::vector<QColor> Bars() const {
        // Only QAreaSeries count as bars, so any other series in the chart is skipped. Each bar is
        // recorded by its brush colour, in the chart's series order.
        std::vector<QColor> bars;
        for (QAbstractSeries* s : Find<QChartView>("DutyChart")->chart()->series())
            if (auto* area = qobject_cast<QAreaSeries*>(s)) bars.push_back(area->brush().color());
        return bars;
    }
};

// ---- Field checks -------------------------------------------------------------------------------

struct RangeCase {
    // The edit's object name, the text typed into it, the text expected once the field is left,
    // and the beeps that entry should cost.
    const char* edit;
    const char* typed;
    const char* shown;
    int beeps;
};
// gtest picks up this overload to name a failing case as edit <- 'typed' rather than printing the
// struct's raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.edit << " <- '" << c.typed << "'";
}

class SystemStepRange : public SystemStepTest, public ::testing::WithParamInterface<RangeCase> {};

// gtest builds a fresh fixture for every case, so desktop.beeps counts only this one entry and
// c.beeps is its whole expected count.
TEST_P(SystemStepRange, ALeftFieldIsHeldToItsRangeWithABeep) {
    const RangeCase& c = GetParam();
    OnStep3();
    Enter(c.edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(Text(c.edit), c.shown);
    EXPECT_EQ(desktop.beeps, c.beeps);
}

// A value out of range is clamped to the nearest bound with one beep (A101 30 -> 24, 0 -> 1),
// while a value inside stays and is silent (12). The shown text takes the edit's decimals, as in
// A104 12 -> 10.00 and A108 9999 -> 5000.0. For A104, '1-2' ends as 0.00 with no beep.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemStepRange,
    ::testing::Values(RangeCase{"A101", "30", "24", 1}, RangeCase{"A101", "0", "1", 1},
                      RangeCase{"A101", "12", "12", 0}, RangeCase{"A104", "1-2", "0.00", 0},
                      RangeCase{"A104", "12", "10.00", 1}, RangeCase{"A115", "0", "1", 1},
                      RangeCase{"A137", "9000", "8760", 1}, RangeCase{"A126", "150", "100", 1},
                      RangeCase{"A114", "2000000", "1000000", 1}, RangeCase{"A110", "40", "50.0", 1},
                      RangeCase{"A108", "9999", "5000.0", 1},
                      // A comma makes no number: the edit keeps what it held.
                      RangeCase{"A104", "0,08", "0.10", 1}, RangeCase{"A108", "1,5", "20.0", 1},
                      RangeCase{"A112", "10,000", "3000", 1}));

// The cap on A192 depends on the unit combo: 250 at index 0 and 9999 at index 1. The held value is
// checked again whenever the unit changes.
TEST_F(SystemStepTest, AnIncentivePerPowerUnitStopsAt250) {
    OnStep3();
    Enter("A192", QStringLiteral("300"));
    EXPECT_EQ(Text("A192"), "250.0");
    EXPECT_EQ(desktop.beeps, 1);

    // Per system the limit is 9999: 250 stays, 300 is taken.
    Choose("cboStp3_EditSyst_UtilMotrPowrRebt_Unit", 1);
    // The wider range accepts the held 250 without a beep, so the count stays at the one from the
    // first clamp.
    EXPECT_EQ(Text("A192"), "250.0");
    EXPECT_EQ(desktop.beeps, 1);
    Enter("A192", QStringLiteral("300"));
    EXPECT_EQ(Text("A192"), "300.0");
    EXPECT_EQ(desktop.beeps, 1);

    // Back to per power unit, the larger value is held to 250 again.
    Choose("cboStp3_EditSyst_UtilMotrPowrRebt_Unit", 0);
    // Switching back checks the 300 again. It is clamped to 250, and this costs the second beep.
    EXPECT_EQ(Text("A192"), "250.0");
    EXPECT_EQ(desktop.beeps, 2);
}

// Showing a system or a file sets the incentive unit from code: that is no choice of the person's,
// so neither the range check (with its beep) nor the catalog override follows it.
TEST_F(SystemStepTest, AnIncentiveUnitShownFromCodeIsNoChoiceOfThePersons) {
    // Both systems get their units and incentives straight on the session before the form is
    // shown, so the person never touches the unit combo. System 1 is per system at 300 and system
    // 2 per power unit at 100.
    session->ProjectType = 1;
    session->Project.SetSystemCount(2);
    EnergySystem& perSystem = *session->Project.System(1);
    perSystem.SetIncentiveUnit(iuPerSystem);
    perSystem.SetIncentive(300);
    EnergySystem& perPower = *session->Project.System(2);
    perPower.SetIncentiveUnit(iuPerPowerUnit);
    perPower.SetIncentive(100);
    form->ShowModal();
    auto* unit = Find<QComboBox>("cboStp3_EditSyst_UtilMotrPowrRebt_Unit");

    // Showing system 1 and filling its fields puts 300.0 into A192. The beeps are then zeroed so
    // that only what follows is counted.
    form->Transfer_Record_To_System(1);
    form->Edits().Set_Fields(0);
    ASSERT_EQ(Text("A192"), "300.0");
    desktop.beeps = 0;
    // 300 is above the limit per power unit, but the shown value is not the person's.
    form->Transfer_Record_To_System(2);
    // Transfer_Record_To_System(2) moves the combo to per power unit before the fields are
    // refilled. A192 still holds system 1's 300 at that moment, and it must not be clamped or
    // beeped.
    EXPECT_EQ(IndexOfItemData(unit, iuPerPowerUnit), unit->currentIndex());
    EXPECT_EQ(desktop.beeps, 0);
    EXPECT_EQ(Text("A192"), "300.0");

    // Set_Fields(0) fills system 2's fields before the override flag is read, so the flag starts
    // false for the checks below.
    form->Edits().Set_Fields(0);
    ASSERT_FALSE(form->System().CatalogOverrideFlag());
    // LoadCustomerInfo takes the unit from LoadedProjectInfo, which is another change from code.
    // The combo moves to per system, but the flag and the beep count must not change.
    session->LoadedProjectInfo.IncentiveUnit = iuPerSystem;
    form->LoadCustomerInfo();
    EXPECT_EQ(IndexOfItemData(unit, iuPerSystem), unit->currentIndex());
    EXPECT_FALSE(form->System().CatalogOverrideFlag());
    EXPECT_EQ(desktop.beeps, 0);

    // The person's choice is checked and overrides the catalog.
    Find<QLineEdit>("A192")->setText(QStringLiteral("300"));
    // The Up key on the focused combo is the person's own choice, moving from per system to per
    // power unit. The 300 put in by setText is therefore checked, clamped to 250 with one beep,
    // and the catalog override is set.
    unit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(unit, Qt::Key_Up);
    EXPECT_EQ(IndexOfItemData(unit, iuPerPowerUnit), unit->currentIndex());
    EXPECT_EQ(Text("A192"), "250.0");
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_TRUE(form->System().CatalogOverrideFlag());
}

// With metric power the label reads kW and A108 accepts up to 3730. 3731 is held back with one
// beep.
TEST_F(SystemStepTest, MetricPowerAcceptsUpTo3730kW) {
    session->Project.SetMetricPower(true);
    OnStep3();
    EXPECT_EQ(Text("Power_Label_01"), "kW");
    Enter("A108", QStringLiteral("3730"));
    EXPECT_EQ(Text("A108"), "3730.0");
    EXPECT_EQ(desktop.beeps, 0);
    Enter("A108", QStringLiteral("3731"));
    EXPECT_EQ(Text("A108"), "3730.0");
    EXPECT_EQ(desktop.beeps, 1);

    // Stored in kW: the system's horsepower is the conversion back.
    Click("Continue");
    // The kW typed is stored exactly, and MotorHp is derived from it. 3730 kW comes within 0.01 of
    // 5000 HP, which is the HP edit's own top bound (A108 9999 -> 5000.0 in the range cases).
    EXPECT_FLOAT_EQ(session->Project.System(1)->MotorKw(), 3730.0f);
    EXPECT_NEAR(session->Project.System(1)->MotorHp(), 5000.0, 0.01);
}

TEST_F(SystemStepTest, APowerChangeEstimatesEfficiencyAndCurrent) {
    OnStep3();
    Choose("VoltageClass", 2); // 480 V
    // A change of power fills efficiency A110 and current A109 from the estimate table. At 480 V,
    // 12 HP gives 91.5 % and (14 + 2.8) x 0.96 = 16.128 A, shown with one decimal as 16.1.
    Enter("A108", QStringLiteral("12"));
    EXPECT_EQ(Text("A110"), "91.5");
    EXPECT_EQ(Text("A109"), "16.1"); // (14 + 2 x 1.4) x 0.96

    // The table ends at 500 HP: the current stays as it was.
    Enter("A108", QStringLiteral("600"));
    // At 600 HP the efficiency still updates to 95.8, while the current keeps its 16.1.
    EXPECT_EQ(Text("A110"), "95.8");
    EXPECT_EQ(Text("A109"), "16.1");

    // Leaving the power unchanged estimates nothing: a current typed by hand stays.
    Enter("A109", QStringLiteral("20"));
    // Entering the same 600 again is no change of power, so the current of 20 typed by hand
    // survives.
    Enter("A108", QStringLiteral("600"));
    EXPECT_EQ(Text("A109"), "20.0");
}

// The estimated current follows the voltage the person picks; a current the person typed, or one
// a shown system brings that is no estimate, stays.
TEST_F(SystemStepTest, TheEstimatedCurrentFollowsTheVoltage) {
    // Each voltage pick here re-estimates from the power held, unless the current shown is the
    // person's own.
    OnStep3();
    auto* voltage = Find<QComboBox>("VoltageClass");
    // The combo is focused and driven with arrow keys, so each move arrives as the person's pick
    // and not as a change from code.
    const auto pick = [&](int index) {
        voltage->setFocus(Qt::TabFocusReason);
        while (voltage->currentIndex() < index) QTest::keyClick(voltage, Qt::Key_Down);
        while (voltage->currentIndex() > index) QTest::keyClick(voltage, Qt::Key_Up);
    };
    // At 208 V, 50 HP estimates 143.0 A. The next two picks give 62.4 at index 2 and 124.8 at
    // index 1.
    pick(0);
    Enter("A108", QStringLiteral("50"));
    ASSERT_EQ(Text("A109"), "143.0"); // 65 x 2.2 at 208 V
    pick(2);
    EXPECT_EQ(Text("A109"), "62.4");
    pick(1);
    EXPECT_EQ(Text("A109"), "124.8");

    // The person's own current stays, until the power changes.
    Enter("A109", QStringLiteral("70"));
    // A typed 70 ignores the voltage pick. A power change to 60 makes the current an estimate
    // again, at 77 x 0.96 = 73.92 -> 73.9 for 480 V, and from then on it follows the picks (169.4
    // at 208 V).
    pick(2);
    EXPECT_EQ(Text("A109"), "70.0");
    Enter("A108", QStringLiteral("60"));
    EXPECT_EQ(Text("A109"), "73.9"); // 77 x 0.96
    pick(0);
    EXPECT_EQ(Text("A109"), "169.4");

    // A system shown: its own current stays, an estimated one follows.
    Enter("A109", QStringLiteral("70"));
    // After Continue, 70 is stored as the system's current. Shown again after GoBack it counts as
    // the system's own value, so picking 480 V leaves it at 70.0.
    Click("Continue");
    ASSERT_EQ(session->Project.System(1)->MotorFla(), 70.0f);
    Click("GoBack");
    form->Transfer_Record_To_System(1);
    form->Edits().Set_Fields(0);
    pick(2);
    EXPECT_EQ(Text("A109"), "70.0");
    // The stored 73.9 at voltage class 2 equals the 480 V estimate for the 60 HP now held. Shown
    // from the record, the test expects it to follow the pick to 169.4, like an estimate.
    session->Project.System(1)->SetMotorFla(73.9f);
    session->Project.System(1)->SetVoltageClass(2);
    form->Transfer_Record_To_System(1);
    form->Edits().Set_Fields(0);
    ASSERT_EQ(Text("A109"), "73.9") << "shown as stored";
    pick(0);
    EXPECT_EQ(Text("A109"), "169.4");
}

// Every numeric edit takes the longest text of its parameter's range, typed or shown.
TEST_F(SystemStepTest, EveryNumericEditTakesTheLongestTextOfItsRange) {
    OnStep3();
    // Without this pick, A192's 250 cap per power unit would clamp the registry's maximum when it
    // is typed.
    Choose("cboStp3_EditSyst_UtilMotrPowrRebt_Unit", 1); // the incentive per system: its full range
    Parameters::ParameterRegistry& p = session->Params;
    int edits = 0;
    // Every parameter number from 1 to kParamCount is walked, and only those that have an edit on
    // the form are checked. The count must come to exactly 38, so adding or removing a numeric
    // edit changes that figure.
    for (int n = 1; n <= Parameters::kParamCount; ++n) {
        ParameterEdit* edit = form->Edits().ParamEdit(n);
        if (!edit) continue;
        ++edits;
        // Each bound is formatted by FormatFixed with the parameter's decimals. It must appear
        // unchanged both when typed key by key and when shown from the registry, so no edit can
        // cut or reformat the longest text of its range.
        for (float bound : {p.ParamMin(n), p.ParamMax(n)}) {
            const QString text =
                QString::fromStdString(Parameters::FormatFixed(bound, p.ParamDecimals(n), 7));
            // SCOPED_TRACE tags any failure in this pass with the edit's name and the text tried.
            SCOPED_TRACE(edit->objectName().toStdString() + " " + text.toStdString());
            // The edit is cleared first so that the keystrokes are its only content.
            edit->clear();
            QTest::keyClicks(edit, text);
            EXPECT_EQ(edit->text(), text) << "typed";
            p.SetParamValue(n, bound);
            p.ShowParam(n);
            EXPECT_EQ(edit->text(), text) << "shown";
        }
    }
    EXPECT_EQ(edits, 38);

    // A five-digit rebate keeps its decimal when the field is left.
    Click("RestoreButton");
    // The loop left every field at a bound, and Restore is clicked before tab 2 is used to reach
    // Step2.
    ClickTab(2);
    ASSERT_EQ(Page(), "Step2");
    // At Step2, A107 takes 12345.5 and keeps the decimal when left. Continue then stores it
    // unrounded as the project rebate.
    Enter("A107", QStringLiteral("12345.5"));
    EXPECT_EQ(Text("A107"), "12345.5");
    Click("Continue");
    EXPECT_FLOAT_EQ(session->Project.ProjectRebate(), 12345.5f);
}

TEST_F(SystemStepTest, MetricPowerIsEstimatedInHorsepower) {
    session->Project.SetMetricPower(true);
    OnStep3();
    Choose("VoltageClass", 2);
    // 7.5 kW are 10.05 HP: (14 + 0.05 x 1.4) x 0.96 = 13.5 A, where 7.5 HP would give 10.6 A.
    Enter("A108", QStringLiteral("7.5"));
    // 91.5 is the same efficiency that 12 HP gave, because 10.05 HP falls in the same table row.
    // The current is estimated from the converted horsepower, not from the 7.5 typed.
    EXPECT_EQ(Text("A110"), "91.5");
    EXPECT_EQ(Text("A109"), "13.5");
}

// The flag is set by typing efficiency A110 or A112 and cleared by typing power A108 or current
// A109. Whichever of these was edited last decides it. Here the last is A109, so false is stored
// with the system on Continue.
TEST_F(SystemStepTest, TheCatalogOverrideFollowsWhatWasChangedLast) {
    OnStep3();
    EXPECT_FALSE(form->System().CatalogOverrideFlag());
    Enter("A110", QStringLiteral("90"));
    EXPECT_TRUE(form->System().CatalogOverrideFlag());
    Enter("A108", QStringLiteral("30"));
    EXPECT_FALSE(form->System().CatalogOverrideFlag());
    Enter("A112", QStringLiteral("4000"));
    EXPECT_TRUE(form->System().CatalogOverrideFlag());
    Enter("A109", QStringLiteral("50"));
    EXPECT_FALSE(form->System().CatalogOverrideFlag());
    // It travels with the system.
    Click("Continue");
    EXPECT_FALSE(session->Project.System(1)->CatalogOverride());
}

// ---- Duty cycle ---------------------------------------------------------------------------------

TEST_F(SystemStepTest, TheDutyCycleTotalIs105PercentInRedAndBlocksContinue) {
    // The default cycle totals 100 % in black and shows nine bars in the normal colour.
    OnStep3();
    EXPECT_EQ(Text("TotalDutyCycle"), "100%");
    EXPECT_EQ(TotalColour(), QColor(0, 0, 0));
    EXPECT_EQ(Bars(), std::vector<QColor>(9, QColor(21, 180, 255))) << "the last point has no time";

    // 5 % more in A125 makes a total of 105 %. The bar count rises from nine to ten, so A125 gave
    // time to the point that had none, and the total and every bar turn red. No message is raised
    // while editing.
    Enter("A125", QStringLiteral("5"));
    EXPECT_EQ(Text("TotalDutyCycle"), "105%");
    EXPECT_EQ(TotalColour(), QColor(255, 0, 0));
    EXPECT_EQ(Bars(), std::vector<QColor>(10, QColor(255, 0, 0)));
    EXPECT_TRUE(messages.Messages().empty());

    // Only Continue raises the error. The page stays on Step3 with exactly one Error message,
    // whose text is TotalMessage(105).
    Click("Continue");
    EXPECT_EQ(Page(), "Step3");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(Texts()[0], TotalMessage(105));
}

// The case name, which also becomes the gtest test name, the flows typed into rows 1 and 2, their
// alternate-rate boxes, and whether Continue must stop on a duplicate.
struct DuplicateCase {
    const char* name;
    int flow1, flow2; // rows 1 and 2
    bool alt1, alt2;  // their alternate-rate boxes
    bool duplicate;
};
// Failing cases print their name only.
void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemStepDuplicates : public SystemStepTest, public ::testing::WithParamInterface<DuplicateCase> {};

// Rows 1 and 2 take their flows through A126 and A127 and their boxes through Peak100 and Peak90.
TEST_P(SystemStepDuplicates, EqualFlowsAtTheSameRateAreADuplicate) {
    const DuplicateCase& c = GetParam();
    OnStep3();
    Enter("A126", QString::number(c.flow1));
    Enter("A127", QString::number(c.flow2));
    Find<QCheckBox>("Peak100")->setChecked(c.alt1);
    Find<QCheckBox>("Peak90")->setChecked(c.alt2);
    Click("Continue");
    // A duplicate keeps the page on Step3 with only kDuplicateMessage and the label reading
    // Duplicate. Otherwise the page moves to Step4 with no messages and an empty label.
    if (c.duplicate) {
        EXPECT_EQ(Page(), "Step3");
        EXPECT_EQ(Texts(), std::vector<std::string>{kDuplicateMessage});
        EXPECT_EQ(Text("DuplicateLabel"), "Duplicate");
    } else {
        EXPECT_EQ(Page(), "Step4");
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(Text("DuplicateLabel"), "");
    }
}

// Equal nonzero flows count as a duplicate when both boxes match, whether both are off or both on.
// A differing box, zero flows or different flows do not count. The lambda turns each case's name
// into the test name, so names must stay letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, SystemStepDuplicates,
                         ::testing::Values(DuplicateCase{"SameRate", 100, 100, false, false, true},
                                           DuplicateCase{"BothAlternate", 100, 100, true, true, true},
                                           DuplicateCase{"OneAtTheAlternateRate", 100, 100, false, true,
                                                         false},
                                           DuplicateCase{"ZeroFlowNeverCounts", 0, 0, false, false, false},
                                           DuplicateCase{"DifferentFlows", 100, 95, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The verdict follows the alternate-rate boxes as it follows the flows, by mouse or keyboard.
TEST_F(SystemStepTest, TickingAnAlternateRateBoxChecksForDuplicatesAgain) {
    // 100 in row 2 matches row 1's default 100 (the value Restore brings back), so the label
    // already reads Duplicate.
    OnStep3();
    Enter("A127", QStringLiteral("100"));
    // Reset drops anything raised so far, so the last check sees only what the toggles raise.
    messages.Reset();
    EXPECT_EQ(Text("DuplicateLabel"), "Duplicate");
    auto* alt = Find<QCheckBox>("Peak90");
    // A mouse click ticks row 2's box, which puts the rows at different rates, and the label
    // clears.
    QTest::mouseClick(alt, Qt::LeftButton, {}, alt->rect().center());
    EXPECT_TRUE(alt->isChecked());
    EXPECT_EQ(Text("DuplicateLabel"), "");
    // The space key on the focused box unticks it again, and the verdict comes back, so keyboard
    // toggles are checked too.
    alt->setFocus();
    QTest::keyClick(alt, Qt::Key_Space);
    EXPECT_FALSE(alt->isChecked());
    EXPECT_EQ(Text("DuplicateLabel"), "Duplicate");
    EXPECT_TRUE(messages.Messages().empty()); // the box says so; no message while the person is busy
}

TEST_F(SystemStepTest, ADuplicateAndAWrongTotalShowOnlyTheDuplicate) {
    OnStep3();
    Enter("A127", QStringLiteral("100"));
    Enter("A116", QStringLiteral("50"));
    Click("Continue");
    EXPECT_EQ(Texts(), std::vector<std::string>{kDuplicateMessage});
    // The total is still shown and flagged: A116 goes from its default 1 to 50, so 100 - 1 + 50 =
    // 149 %.
    EXPECT_EQ(Text("TotalDutyCycle"), "149%");
    EXPECT_EQ(TotalColour(), QColor(255, 0, 0));
}

TEST_F(SystemStepTest, RestoreBringsBackTheApplicationsDutyCycle) {
    OnStep3();
    Find<QComboBox>("ccbStp3_EditSyst_FlowPercLabl1")->setEditText(QStringLiteral("Peak"));
    Enter("A126", QStringLiteral("95"));
    Enter("A116", QStringLiteral("40"));
    // Restore resets flows and times to the application's values (A126 100, A116 1, A135 10) and a
    // total of 100 %. The point label typed into the editable combo stays as typed.
    Click("RestoreButton");
    EXPECT_EQ(Text("A126"), "100");
    EXPECT_EQ(Text("A116"), "1");
    EXPECT_EQ(Text("A135"), "10");
    EXPECT_EQ(Text("TotalDutyCycle"), "100%");
    EXPECT_EQ(Find<QComboBox>("ccbStp3_EditSyst_FlowPercLabl1")->currentText().toStdString(), "Peak");
}

// ---- Layouts ------------------------------------------------------------------------------------

TEST_F(SystemStepTest, EachApplicationShowsItsOwnLines) {
    OnStep3(atPump);
    EXPECT_TRUE(Shown("PumpFlowControl"));
    EXPECT_FALSE(Shown("FanFlowControl"));
    EXPECT_TRUE(Shown("pnlStp3_EditSyst_FlowMiniHead"));
    EXPECT_FALSE(Shown("lblStp3_EditSyst_WetBulbTemp1"));
    // A cooling tower hides the flow-type and minimum-head panels and shows the wet-bulb labels,
    // with the tenth reading "> 80". Going to a fan brings back its own flow-control combo without
    // the head panel.
    Choose("AppType", atCoolingTower);
    EXPECT_FALSE(Shown("pnlStp3_EditSyst_FlowType"));
    EXPECT_FALSE(Shown("pnlStp3_EditSyst_FlowMiniHead"));
    EXPECT_TRUE(Shown("lblStp3_EditSyst_WetBulbTemp10"));
    EXPECT_EQ(Text("lblStp3_EditSyst_WetBulbTemp10"), "> 80");
    Choose("AppType", atFan);
    EXPECT_TRUE(Shown("FanFlowControl"));
    EXPECT_FALSE(Shown("pnlStp3_EditSyst_FlowMiniHead"));

    // The hours start as hours, days and weeks; the yearly hours take their place.
    EXPECT_TRUE(Shown("A101"));
    EXPECT_FALSE(Shown("A137"));
    // YearSelect2 swaps A101, held to 24 in the range cases, for the yearly hours A137.
    Click("YearSelect2");
    EXPECT_TRUE(Shown("A137"));
    EXPECT_FALSE(Shown("A101"));
}

// ---- Storing and loading ------------------------------------------------------------------------

// A pump with every input away from its default.
void MakePump(EnergySystem& s) {
    // Every stored input is set away from its default, so any field the form fails to show or
    // store back shows up when the two systems are compared.
    s.SetAppType(atPump);
    s.SetSystemName("Booster 3");
    s.SetFlowControl(fcInletVaneOrValve);
    s.SetMinHead(12.5f);
    s.SetMotorHp(30);
    s.SetMotorEfficiency(93.6f);
    s.SetDriveMotorEfficiency(94.1f);
    s.SetMotorFla(40.5f);
    s.SetVoltageClass(2);
    s.SetDriveCost(5200);
    s.SetInstallCost(1250);
    s.SetDemandRebate(2.5f);
    s.SetQuantity(3);
    s.SetHoursMode(1);
    s.SetHoursPerYear(6000);
    s.SetHoursPerDay(20);
    s.SetDaysPerWeek(5);
    s.SetWeeksPerYear(50);
    s.SetIncentive(25);
    s.SetIncentiveUnit(iuPerSystem);
    s.SetIncentiveOneTime(0);
    s.SetUtilityRate(0.12f);
    s.SetAltRate(0.07f);
    s.SetDemandCharge(9.5f);
    s.SetDemandUnit(1);
    s.SetCatalogNumber("KV-30");
    s.SetAutoCatalog(true);
    s.SetBypassRequired(1);
    s.SetCatalogOverride(true);
    s.SetUtilityName("Central Power");
    // Ten points whose times sum to 100. The last point has no flow and no time, and only the
    // first carries a label.
    const int flows[] = {100, 90, 80, 80, 60, 50, 40, 30, 20, 0};
    const int times[] = {5, 10, 15, 20, 20, 10, 10, 5, 5, 0};
    for (int j = 1; j <= 10; ++j) {
        s.SetFlowPercent(j, uint16_t(flows[j - 1]));
        s.SetTimePercent(j, uint16_t(times[j - 1]));
        s.SetPointLabel(j, j == 1 ? "Summer" : "");
    }
    // Only point 4 uses the alternate rate.
    s.SetUseAltRate(4, true);
    s.SetFlowControl(fcInletVaneOrValve);
    s.SetAcrossTheLine(false);
}

TEST_F(SystemStepTest, ASystemLoadedIntoTheFormIsStoredBackUnchanged) {
    // A project of two systems in which only system 1 is filled. System 2 keeps its defaults, so
    // storing the form into it must change something.
    session->ProjectType = 1;
    session->Project.SetSystemCount(2);
    MakePump(*session->Project.System(1));
    session->Project.SetProjectRebate(500);
    session->Project.SetRebateOneTime(0);
    // Step 2 holds the rebate choice of a project of several systems.
    session->ProjectData.RebateYearly = true;
    // After system 1 is shown, the checks below confirm fields that come from its record: the
    // name, 30.0 HP, KVA for demand unit 1, the per-system incentive button, and the yearly-hours
    // panel Hrs2 for hours mode 1.
    form->ShowModal();
    form->Transfer_Record_To_System(1);
    form->Edits().Set_Fields(0);
    EXPECT_EQ(Text("SystemIndentification"), "Booster 3");
    EXPECT_EQ(Text("A108"), "30.0");
    EXPECT_EQ(Text("KvaKw"), "KVA");
    EXPECT_TRUE(Find<QAbstractButton>("Incentive02")->isChecked());
    EXPECT_TRUE(Find("Hrs2")->isVisibleTo(Find("pnlStp3_EditSyst")));
    EXPECT_FALSE(Find("Hrs1")->isVisibleTo(Find("pnlStp3_EditSyst")));

    // Update_Record_System(2) writes what the form shows into system 2. Equals must succeed and
    // report true through equal, and since system 2 changed, ProjectModified must be set.
    session->ProjectModified = false;
    form->System().Update_Record_System(2);
    bool equal = false;
    ASSERT_TRUE(session->Project.System(2)->Equals(*session->Project.System(1), equal));
    EXPECT_TRUE(equal);
    EXPECT_TRUE(session->ProjectModified);

    // Storing the same values again changes nothing.
    session->ProjectModified = false;
    // Storing identical values again must leave the flag false, so a store that changes no value
    // does not mark the project.
    form->System().Update_Record_System(2);
    EXPECT_FALSE(session->ProjectModified);
}

// One real edit marks the project as modified.
TEST_F(SystemStepTest, ALookThroughAnUnchangedProjectLeavesItUnmodified) {
    OnStep3(atPump);
    Enter("A108", QStringLiteral("40"));
    Click("Continue");
    Click("Continue");
    Click("CloseButton");
    EXPECT_TRUE(session->ProjectModified);

    // With the flag cleared and the form entered again, a walk through every step, back, BitBtn12
    // and forward again changes no value, so the flag must stay false.
    session->ProjectModified = false;
    Reenter();
    for (int i = 0; i < 4; ++i) Click("Continue");
    Click("GoBack");
    Click("BitBtn12");
    Click("GoBack");
    Click("Continue");
    Click("CloseButton");
    EXPECT_FALSE(session->ProjectModified);

    // A real change counts.
    Reenter();
    // A new power on the second pass is a change again.
    Click("Continue");
    Click("Continue");
    Enter("A108", QStringLiteral("50"));
    Click("Continue");
    EXPECT_TRUE(session->ProjectModified);
}

// ---- Results -----------------------------------------------------------------------------------

TEST_F(SystemStepTest, Step4ShowsTheWorkedExampleFan) {
    // The fan's outlet damper item is found through the same item list the form builds, so its
    // combo index follows the custom method names.
    OnStep3(atFan);
    Choose("FanFlowControl",
           IndexOfItemData(FanFlowControlItems(CustomMethodNames(*session)), fcOutletDamper));
    Click("Continue");
    ASSERT_EQ(Page(), "Step4");
    // 20 HP at 95 % on the fan's duty cycle, all year at 0.10: 100,051.91 kWh and 30,315.98 kWh.
    EXPECT_EQ(Text("Tot_Present_Kw3"), "100,052 kWh");
    // Step 4 rounds the engine's worked example to whole kWh: 100,051.91 -> 100,052, 30,315.98 ->
    // 30,316, and the saving 69,735.93 -> 69,736. The payback is 3000 / 6976.46 = 0.430 years,
    // painted blue.
    EXPECT_EQ(Text("Tot_Kw_System3"), "30,316 kWh");
    EXPECT_EQ(Text("Tot_Kw_Saved3"), "69,736 kWh");
    EXPECT_EQ(Text("Tot_Equipment_Cost3"), "$ 3,000");
    // The payback label is checked for text and colour.
    EXPECT_EQ(Text("PaybackLabel023"), "0.430 Years");
    EXPECT_EQ(Find<QLabel>("PaybackLabel023")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(Text("FlowType"), "Outlet Damper");
    // A one-time incentive has no rebates in later years.
    EXPECT_FALSE(Find("pnlStp4_SystCalc_UtilRebt")->isVisibleTo(Find("pnlStp4_SystCalc")));
}

// The first visit records system 1's figure.
TEST_F(SystemStepTest, EnteringTheFormAgainShowsTheSelectedSystemRecalculated) {
    OnStep3();
    Click("Continue");
    const std::string energy = Text("Tot_Present_Kw3");
    EXPECT_NE(energy, "N/A");
    Click("Continue");
    Click("CloseButton");
    // The figures are blanked at entry, then the selected system is calculated again.
    session->Project.System(1)->SetMotorPower(75, false);
    // The power is changed behind the form before it is entered again. Step 4 must show newly
    // calculated figures, neither the old value nor N/A.
    Reenter();
    EXPECT_NE(Text("Tot_Present_Kw3"), energy);
    EXPECT_NE(Text("Tot_Present_Kw3"), "N/A");
    EXPECT_NE(Text("PaybackLabel02"), "N/A");
}

} // namespace

namespace {

// Every name from ResultLabelNames must match a QLabel on the form, except the two kinds skipped
// below.
TEST_F(SystemStepTest, EveryResultsLabelIsOnTheForm) {
    for (const QString& name : ResultLabelNames()) {
        if (name.startsWith(QStringLiteral("lblApplTypeAggr_"))) continue; // the systems tree's tab
        // The catalog number can be neither typed nor chosen: the systems tab leaves it out.
        if (name == QStringLiteral("lblStp3_ProjMgmt_CataNumb_Valu")) continue;
        EXPECT_NE(form->findChild<QLabel*>(name), nullptr) << name.toStdString();
    }
    // Each of the ten duty points needs its rate, flow, name and time label.
    for (int n = 1; n <= 10; ++n)
        for (const QString& name :
             {DutyRateLabel(n), DutyFlowLabel(n), DutyPointNameLabel(n), DutyTimeLabel(n)})
            EXPECT_NE(form->findChild<QLabel*>(name), nullptr) << name.toStdString();
}

TEST_F(SystemStepTest, NewCustomMethodNamesRenameTheFlowControlItems) {
    OnStep3();
    Choose("FanFlowControl", IndexOfItemData(FanFlowControlItems(CustomMethodNames(*session)), fcCustom2));
    // The rename callback must be set once Step 3 is shown, or calling it below would fail.
    ASSERT_TRUE(session->OnCustomMethodNamesChanged);
    session->OnCustomMethodNamesChanged(QStringLiteral("Fan Curve A"), QStringLiteral("Fan Curve B"));
    EXPECT_EQ(Text("FanFlowControl"), "Fan Curve B");
    auto* pumps = Find<QComboBox>("PumpFlowControl");
    EXPECT_EQ(pumps->itemText(IndexOfItemData(pumps, fcCustom1)).toStdString(), "Fan Curve A");
}

// With no systems, three Continues reach Step4 showing BitBtn14 and no graph.
TEST_F(SystemStepTest, AMultiSystemProjectWithoutSystemsOffersToAddOne) {
    session->ProjectType = 1;
    session->ProjectActive = true;
    session->Project.SetSystemCount(0);
    form->ShowModal();
    // Each Continue advances one step even without systems.
    for (int i = 0; i < 3; ++i) Click("Continue");
    ASSERT_EQ(Page(), "Step4");
    EXPECT_TRUE(Shown("BitBtn14"));
    EXPECT_FALSE(Shown("DutyCycleGraph"));

    // Yes adds a system; No and Abort stay where the person was.
    for (MessageResult answer : {MessageResult::No, MessageResult::Abort}) {
        // Each answer is queued before the click, so the question is asked and answered within
        // Click. No and Abort each leave exactly one YesNoAbort question and stay on Step4.
        messages.Reset();
        messages.Answer(answer);
        Click("BitBtn14");
        EXPECT_EQ(Texts(), std::vector<std::string>{
                               "This project does not contain any systems, would you like to add a "
                               "system to the active project?"});
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesNoAbort);
        EXPECT_EQ(Page(), "Step4");
        EXPECT_FALSE(Shown("GraphPanel2"));
    }

    // Yes goes to Step3 with the system editor shown.
    messages.Answer(MessageResult::Yes);
    Click("BitBtn14");
    EXPECT_EQ(Page(), "Step3");
    EXPECT_TRUE(Shown("pnlStp3_EditSyst"));
}

TEST_F(SystemStepTest, CalculatingAMultiSystemProjectNeedsASelectedSystem) {
    session->ProjectType = 1;
    session->ProjectActive = true;
    session->Project.SetSystemCount(1);
    form->ShowModal();
    for (int i = 0; i < 3; ++i) Click("Continue");
    // CurrentSystem 0 means no system is selected. BitBtn12 then asks for a selection and leaves
    // the calculation panel hidden.
    session->CurrentSystem = 0;
    Click("BitBtn12");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please select a system by clicking on the \"System Name\""});
    EXPECT_FALSE(Shown("pnlStp4_SystCalc"));
}

} // namespace
