// The two formula calculators, driven through their controls.
#include "ShellFixture.h"

#include "shell/FormulaCalculatorDialog.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

using Formulas::UnitSystem;

// Builds both calculator dialogs over the fixture's session and gives the tests helpers that act
// on controls by object name, the way a person would.
class FormulaCalculators : public ShellTest {
protected:
    // The default marks are a "." decimal and a "," thousands separator, which the expected texts
    // such as "10,000.00" depend on.
    FormulaCalculators() { UseSeparators(".", ","); }

    // The separators are set first and both dialogs are then rebuilt, so the new dialogs are
    // created with them; assigning to the pointers destroys the previous dialogs.
    void UseSeparators(const char* decimal, const char* thousands) {
        session->Separators = Parameters::NumberSeparators{decimal, thousands};
        english = std::make_unique<FormulaCalculatorDialog>(*session, UnitSystem::English);
        metric = std::make_unique<FormulaCalculatorDialog>(*session, UnitSystem::Metric);
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    static QLineEdit* Edit(QDialog& d, const char* name) {
        auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    static std::string Shown(QDialog& d, const char* name) {
        auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        // A missing label yields an empty string, so the test records the failure and carries on.
        return label ? label->text().toStdString() : std::string();
    }
    static std::string Input(QDialog& d, const char* name) { return Edit(d, name)->text().toStdString(); }

    // Types into the edit and leaves it.
    static void Enter(QDialog& d, const char* name, const QString& text) {
        QLineEdit* edit = Edit(d, name);
        // Focus goes to the edit first so that the keys reach it as typed keys.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        // Return commits the value; the tests show that the edit is then reformatted or clamped
        // (for example "10000" becomes "10,000.00").
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void Choose(QDialog& d, const char* list, int index) {
        // setCurrentIndex emits the list's change signal, so the calculators react as they would
        // to a person's choice.
        d.findChild<QComboBox*>(QString::fromLatin1(list))->setCurrentIndex(index);
    }
    static void Click(QDialog& d, const char* button) {
        QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // Separate dialogs for the two unit systems; the tests check that values entered in one do not
    // appear in the other.
    std::unique_ptr<FormulaCalculatorDialog> english, metric;
};

TEST_F(FormulaCalculators, FirstOpeningShowsTheErrorsOfTheDividingCalculatorsAndNoFanOrPumpResult) {
    struct Case {
        const char* label;
        const char* englishText;
        const char* metricText;
    };
    // With every input at zero, calculators that divide by an input show an error text ("Error!"
    // or "Error", compared exactly), while fan and pump show nothing until something is entered.
    const Case cases[] = {
        {"FANHP", "", ""},
        {"PUMPHP", "", ""},
        {"ROTHP", "0.00 HP", "0.00 kW"},
        {"LINEARHP", "0.00 HP", "0.00 kW"},
        {"TRQ1CALC", "Error!", "Error!"},
        {"TRQCALC2", "0.00 LbFt", "0.00 Nm"},
        {"TRQCALC3", "0.00 LbFt", "0.00 Nm"},
        {"SPD", "0.00 RPM", "0.00 RPM"}, // no poles count as 2
        {"SLIP", "Error!", "Error!"},
        {"O1", "Error", "Error"},
        {"O2", "Error", "Error"},
        {"O3", "0.00 Volt(s)", "0.00 Volt(s)"},
        {"ACC", "Error", "Error"},
    };
    english->show();
    metric->show();
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(*english, c.label), c.englishText) << c.label;
        EXPECT_EQ(Shown(*metric, c.label), c.metricText) << c.label;
    }
    EXPECT_EQ(english->windowTitle().toStdString(), "Useful Formulas (English Units)");
    EXPECT_EQ(metric->windowTitle().toStdString(), "Useful Formulas (Metric Units)");
    EXPECT_EQ(english->objectName(), QStringLiteral("TFm"));
    EXPECT_EQ(metric->objectName(), QStringLiteral("TFm2"));
    // Inputs start at "0.00", and the pole count starts at "2".
    EXPECT_EQ(Input(*english, "F1"), "0.00");
    EXPECT_EQ(Input(*english, "POLES"), "2");
    EXPECT_TRUE(messages.Messages().empty());
    // No beep on first opening: the starting values are not clamped.
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(FormulaCalculators, FanAndPumpShowTheirResultThenErrorWhenACalculationFails) {
    english->show();
    Enter(*english, "F1", QStringLiteral("10000"));
    Enter(*english, "FANPRESS", QStringLiteral("2"));
    Choose(*english, "PRESSURE1", 2); // in. wg.
    Enter(*english, "FANEFF1", QStringLiteral("0.65"));
    // 10000 CFM x 2 in. wg. / (6356 x 0.65) = 20000 / 4131.4 = 4.841, shown as 4.84 HP.
    EXPECT_EQ(Shown(*english, "FANHP"), "4.84 HP");
    Enter(*english, "GPM", QStringLiteral("100"));
    Enter(*english, "PUMPPRES", QStringLiteral("50"));
    Enter(*english, "GRAVITY1", QStringLiteral("1.2"));
    Choose(*english, "PRESSURE2", 1); // PSI
    Enter(*english, "PUMPEFF1", QStringLiteral("0.5"));
    EXPECT_EQ(Shown(*english, "PUMPHP"), "5.84 HP");

    // Flow times pressure beyond the largest number.
    const QString huge(200, QLatin1Char('9'));
    Enter(*english, "F1", huge);
    Enter(*english, "FANPRESS", huge);
    EXPECT_EQ(Shown(*english, "FANHP"), "Error");
    Enter(*english, "GPM", huge);
    Enter(*english, "PUMPPRES", huge);
    EXPECT_EQ(Shown(*english, "PUMPHP"), "Error");
}

TEST_F(FormulaCalculators, EachInputShowsItsUnitBesideIt) {
    struct Case {
        const char* input;
        const char* english;
        const char* metric;
    };
    const Case cases[] = {{"F1", "CFM", "m^3 per min"}, {"GPM", "US GPM", "m^3 per min"},
                          {"FANEFF1", "", ""},          {"TRQ1", "ft.lb", "N m"},
                          {"HP1", "HP", "kW"},          {"VELO", "ft/min", "m per min"},
                          {"FREQ", "Hz", "Hz"},         {"SPEED2", "RPM", "RPM"},
                          {"RES1", "ohm", "ohm"},       {"HP5", "kW", "kW"}};
    for (const Case& c : cases) {
        // Each input's unit label is named after the input with "Unit" appended.
        const QString name = QString::fromLatin1(c.input) + QStringLiteral("Unit");
        auto* englishUnit = english->findChild<QLabel*>(name);
        auto* metricUnit = metric->findChild<QLabel*>(name);
        ASSERT_NE(englishUnit, nullptr) << c.input;
        ASSERT_NE(metricUnit, nullptr) << c.input;
        EXPECT_EQ(englishUnit->text().toStdString(), c.english) << c.input;
        EXPECT_EQ(metricUnit->text().toStdString(), c.metric) << c.input;
    }
    // A pressure's unit is the one chosen in its list.
    auto* fanPressure = english->findChild<QLabel*>(QStringLiteral("FANPRESSUnit"));
    // The pressure list's index selects the unit: 2 gives "in. wg." and 1 gives "PSI" in the
    // English dialog, while 1 gives "Pa" in the metric one.
    Choose(*english, "PRESSURE1", 2);
    EXPECT_EQ(fanPressure->text(), "in. wg.");
    Choose(*english, "PRESSURE1", 1);
    EXPECT_EQ(fanPressure->text(), "PSI");
    Choose(*metric, "PRESSURE2", 1);
    EXPECT_EQ(metric->findChild<QLabel*>(QStringLiteral("PUMPPRESUnit"))->text(), "Pa");
}

// A figure with more than two decimals is shown whole, so the result is the one the shown inputs give.
TEST_F(FormulaCalculators, WhatAnInputShowsIsWhatIsUsed) {
    english->show();
    Enter(*english, "F1", QStringLiteral("10000"));
    Enter(*english, "FANPRESS", QStringLiteral("0.0722"));
    Choose(*english, "PRESSURE1", 1); // PSI
    Enter(*english, "FANEFF1", QStringLiteral("0.65"));
    EXPECT_EQ(Input(*english, "FANPRESS"), "0.0722");
    // A figure with at most two decimals is padded to two and grouped in thousands, while "0.0722"
    // keeps its four.
    EXPECT_EQ(Input(*english, "F1"), "10,000.00");
    const std::string shown = Shown(*english, "FANHP");
    // Typed again exactly as shown, the inputs give the same result.
    Enter(*english, "FANPRESS", QString::fromStdString(Input(*english, "FANPRESS")));
    EXPECT_EQ(Shown(*english, "FANHP"), shown);
    Enter(*english, "FANPRESS", QStringLiteral("1.23456789"));
    // Here eight decimals are rounded to six.
    EXPECT_EQ(Input(*english, "FANPRESS"), "1.234568");
}

TEST_F(FormulaCalculators, MetricPressureUnitsRecalculateOnChange) {
    metric->show();
    Enter(*metric, "F1", QStringLiteral("10"));
    Enter(*metric, "FANPRESS", QStringLiteral("50"));
    Enter(*metric, "FANEFF1", QStringLiteral("0.7"));
    // The results are indexed by the list's position (0 mBar, 1 Pa, 2 cm wg, 3 kPa); for example
    // 50 mBar = 5000 Pa, and 10/60 m^3/s x 5000 Pa / 0.7 is about 1190 W, shown as 1.19 kW.
    const char* expected[] = {"1.17 kW", "0.01 kW", "11.88 kW", "1.19 kW"}; // cm wg, Pa, kPa, mBar
    // The visiting order changes the unit on every step, so each choice fires a change and
    // recalculates.
    for (int unit : {2, 1, 3, 0}) {
        Choose(*metric, "PRESSURE1", unit);
        EXPECT_EQ(Shown(*metric, "FANHP"), expected[unit]) << unit;
    }
    Enter(*metric, "HP1", QStringLiteral("1"));
    Enter(*metric, "SPEED2", QStringLiteral("1000"));
    // 1 kW at 1000 RPM gives 9549 x 1 / 1000 = 9.55 Nm.
    EXPECT_EQ(Shown(*metric, "TRQ1CALC"), "9.55 Nm");
}

TEST_F(FormulaCalculators, EfficienciesPowerFactorAndSpeedAreClampedWithTheWarningSound) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* kept;
        int beeps;
    };
    // Efficiencies are kept within 0.10 to 1.00, the power factor is at least 0.10 and SPEED2 is
    // at least 1, each clamp sounding one beep; in-range values and SPEED1 at 0 pass silently.
    const Case cases[] = {
        {"FANEFF1", "0.05", "0.10", 1}, {"PUMPEFF1", "1.5", "1.00", 1}, {"PF5", "0", "0.10", 1},
        {"EFF5", "7", "1.00", 1},       {"SPEED2", "0", "1.00", 1},     {"FANEFF1", "0.5", "0.50", 0},
        {"PF5", "1", "1.00", 0},        {"SPEED1", "0", "0.00", 0},
    };
    english->show();
    for (const Case& c : cases) {
        const int before = desktop.beeps;
        Enter(*english, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(Input(*english, c.edit), c.kept) << c.edit << " " << c.typed;
        EXPECT_EQ(desktop.beeps - before, c.beeps) << c.edit << " " << c.typed;
    }
    // The clamped speed is what the torque uses.
    Enter(*english, "HP1", QStringLiteral("1"));
    EXPECT_EQ(Shown(*english, "TRQ1CALC"), "5,252.00 LbFt");
}

TEST_F(FormulaCalculators, PolesRuleAndSlipWarning) {
    struct Case {
        const char* typed;
        const char* kept;
        const char* speed; // at 60 Hz
    };
    // The kept pole count is even (3 becomes 4, 99 becomes 98, 0 becomes 2), while a fraction is
    // used as typed: 120 x 60 / 2.4 = 3,000 RPM, although "2" is shown.
    const Case cases[] = {
        {"3", "4", "1,800.00 RPM"},
        {"99", "98", "73.47 RPM"},
        {"0", "2", "3,600.00 RPM"},
        {"2.4", "2", "3,000.00 RPM"}, // used as entered, shown without decimals
    };
    english->show();
    Enter(*english, "FREQ", QStringLiteral("60"));
    for (const Case& c : cases) {
        Enter(*english, "POLES", QString::fromLatin1(c.typed));
        EXPECT_EQ(Input(*english, "POLES"), c.kept) << c.typed;
        EXPECT_EQ(Shown(*english, "SPD"), c.speed) << c.typed;
    }

    Enter(*english, "SYNCSPEED", QStringLiteral("1800"));
    Enter(*english, "FULLSPEED", QStringLiteral("1750"));
    // Slip = (1800 - 1750) / 1800 = 2.78 %.
    EXPECT_EQ(Shown(*english, "SLIP"), "2.78 %");
    EXPECT_TRUE(messages.Messages().empty());
    // A full-load speed above the synchronous speed brings up the warning once and shows "Error!".
    Enter(*english, "FULLSPEED", QStringLiteral("1850"));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.LastText().toStdString(),
              "Synchronous Speed must to be greater or equal to Full Load RPM!");
    EXPECT_EQ(Shown(*english, "SLIP"), "Error!");
    // Leaving the edit after Return asks nothing more.
    QApplication::setActiveWindow(english.get());
    Edit(*english, "FULLSPEED")->setFocus();
    Edit(*english, "SYNCSPEED")->setFocus();
    EXPECT_TRUE(Edit(*english, "SYNCSPEED")->hasFocus());
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(FormulaCalculators, ValuesAreRememberedBetweenOpeningsAndKeptApartBetweenTheDialogs) {
    english->show();
    Enter(*english, "TRQ1", QStringLiteral("100"));
    Enter(*english, "SPEED1", QStringLiteral("5252"));
    Choose(*english, "PRESSURE2", 1);
    Enter(*english, "AMPS2", QStringLiteral("2"));
    Enter(*english, "RES2", QStringLiteral("115"));
    // Other calculators leave the voltage calculator's inputs alone.
    Enter(*english, "RES1", QStringLiteral("7"));
    Enter(*english, "AMPS", QStringLiteral("3"));
    // The voltage comes from AMPS2 x RES2 = 2 x 115 = 230, not from RES1 and AMPS (7 x 3).
    EXPECT_EQ(Shown(*english, "O3"), "230.00 Volt(s)");
    // Closing only hides the dialog; reopening the same object shows the values it still holds.
    Click(*english, "CloseButton");
    EXPECT_FALSE(english->isVisible());

    metric->show();
    EXPECT_EQ(Input(*metric, "TRQ1"), "0.00");
    EXPECT_EQ(Input(*metric, "RES2"), "0.00");
    EXPECT_EQ(Shown(*metric, "ROTHP"), "0.00 kW");
    metric->close();

    english->show();
    EXPECT_EQ(Input(*english, "TRQ1"), "100.00");
    EXPECT_EQ(Input(*english, "SPEED1"), "5,252.00");
    EXPECT_EQ(Input(*english, "RES2"), "115.00");
    // 100 LbFt at 5252 RPM gives 100 x 5252 / 5252 = 100.00 HP.
    EXPECT_EQ(Shown(*english, "ROTHP"), "100.00 HP");
    EXPECT_EQ(english->findChild<QComboBox*>(QStringLiteral("PRESSURE2"))->currentIndex(), 1);
}

TEST_F(FormulaCalculators, ThreePhaseChoiceEnablesExactlyTheInputsItNeeds) {
    struct Case {
        const char* choice;
        bool curr, hp, pf, eff;
        const char* result; // 460 V, 60 A, 37 kW, PF 0.85, efficiency 0.9
    };
    // The chosen quantity's own input is disabled, and so are inputs its formula does not use; for
    // example 1.732 x 460 x 60 = 47,804 VA gives 47.80 KVA, and x 0.85 gives 40.63 kW.
    const Case cases[] = {
        {"Amperes", false, true, true, true, "60.73 A."},
        {"Efficiency", true, true, true, false, "0.91"},
        {"Power Factor", true, true, false, true, "0.86"},
        {"Horse Power", true, false, true, true, "49.02 HP"},
        {"kW", true, false, true, false, "40.63 kW"},
        {"Volt-Amperes", true, false, false, false, "47.80 KVA"},
    };
    english->show();
    auto* selac = english->findChild<QComboBox*>(QStringLiteral("SELAC"));
    ASSERT_EQ(selac->currentText(), QStringLiteral("Amperes"));
    EXPECT_FALSE(Edit(*english, "CURR5")->isEnabled());
    // CURR5 is disabled while "Amperes" is chosen, so the current is entered under another choice
    // before switching back.
    selac->setCurrentText(QStringLiteral("Efficiency"));
    Enter(*english, "VOLT5", QStringLiteral("460"));
    Enter(*english, "CURR5", QStringLiteral("60"));
    selac->setCurrentText(QStringLiteral("Amperes"));
    Enter(*english, "HP5", QStringLiteral("37"));
    Enter(*english, "PF5", QStringLiteral("0.85"));
    Enter(*english, "EFF5", QStringLiteral("0.9"));
    for (const Case& c : cases) {
        selac->setCurrentText(QString::fromLatin1(c.choice));
        ASSERT_EQ(selac->currentText(), QString::fromLatin1(c.choice));
        EXPECT_TRUE(Edit(*english, "VOLT5")->isEnabled()) << c.choice;
        EXPECT_EQ(Edit(*english, "CURR5")->isEnabled(), c.curr) << c.choice;
        EXPECT_EQ(Edit(*english, "HP5")->isEnabled(), c.hp) << c.choice;
        EXPECT_EQ(Edit(*english, "PF5")->isEnabled(), c.pf) << c.choice;
        EXPECT_EQ(Edit(*english, "EFF5")->isEnabled(), c.eff) << c.choice;
        Click(*english, "CalculateACC");
        EXPECT_EQ(Shown(*english, "ACC"), c.result) << c.choice;
    }
}

// The power of the "Power AC" page is captioned and taken in kW.
TEST_F(FormulaCalculators, ThreePhasePowerIsInKilowatts) {
    struct Case {
        bool metricDialog;
        const char* volts;
        const char* kilowatts;
        const char* efficiency;
        const char* amperes;
    };
    const Case cases[] = {
        {false, "480", "50", "0.9", "78.65 A."},
        {true, "400", "30", "0.92", "55.40 A."},
    };
    for (const Case& c : cases) {
        // Both dialogs take the power in HP5, despite its name.
        QDialog& d = c.metricDialog ? static_cast<QDialog&>(*metric) : *english;
        d.show();
        Enter(d, "VOLT5", QString::fromLatin1(c.volts));
        Enter(d, "HP5", QString::fromLatin1(c.kilowatts));
        Enter(d, "PF5", QStringLiteral("0.85"));
        Enter(d, "EFF5", QString::fromLatin1(c.efficiency));
        EXPECT_EQ(Shown(d, "ACC"), c.amperes) << c.kilowatts << " kW";
    }
}

TEST_F(FormulaCalculators, ChangingTheThreePhaseQuantityRecalculates) {
    english->show();
    Enter(*english, "VOLT5", QStringLiteral("460"));
    Enter(*english, "HP5", QStringLiteral("37"));
    Enter(*english, "PF5", QStringLiteral("0.85"));
    Enter(*english, "EFF5", QStringLiteral("0.9"));
    ASSERT_EQ(Shown(*english, "ACC"), "60.73 A.");
    auto* selac = english->findChild<QComboBox*>(QStringLiteral("SELAC"));
    // Switching the quantity recalculates without clicking: with no current yet, the volt-amperes
    // come out as 0 and the efficiency cannot be computed.
    const std::pair<const char*, const char*> choices[] = {
        {"Volt-Amperes", "0.00 KVA"}, // no current yet
        {"Efficiency", "Error"},
        {"Amperes", "60.73 A."},
    };
    for (const auto& [choice, shown] : choices) {
        selac->setCurrentText(QString::fromLatin1(choice));
        EXPECT_EQ(Shown(*english, "ACC"), shown) << choice;
    }
}

// A pressure already holds the fluid's density: the specific gravity weighs a head in feet only.
TEST_F(FormulaCalculators, SpecificGravityWeighsOnlyAHeadInFeet) {
    english->show();
    Choose(*english, "PRESSURE2", 0); // water head in feet
    EXPECT_TRUE(Edit(*english, "GRAVITY1")->isEnabled());
    Enter(*english, "GRAVITY1", QStringLiteral("1.1"));
    Enter(*english, "GPM", QStringLiteral("500"));
    Enter(*english, "PUMPPRES", QStringLiteral("40"));
    Enter(*english, "PUMPEFF1", QStringLiteral("0.7"));
    // In PSI the gravity input is disabled and has no effect.
    EXPECT_EQ(Shown(*english, "PUMPHP"), "7.94 HP"); // 500 x 40 x 1.1 / (0.7 x 3960)
    Choose(*english, "PRESSURE2", 1);                // PSI
    EXPECT_EQ(Shown(*english, "PUMPHP"), "16.68 HP");
    EXPECT_FALSE(Edit(*english, "GRAVITY1")->isEnabled());

    metric->show();
    EXPECT_FALSE(Edit(*metric, "GRAVITY1")->isEnabled());
    Choose(*metric, "PRESSURE2", 2); // kPa
    Enter(*metric, "GPM", QStringLiteral("2"));
    Enter(*metric, "PUMPPRES", QStringLiteral("300"));
    Enter(*metric, "PUMPEFF1", QStringLiteral("0.6"));
    EXPECT_EQ(Shown(*metric, "PUMPHP"), "16.64 kW");
    // The metric dialog keeps the gravity input disabled for every pressure unit.
    for (int unit = 0; unit < 4; ++unit) {
        Choose(*metric, "PRESSURE2", unit);
        EXPECT_FALSE(Edit(*metric, "GRAVITY1")->isEnabled()) << unit;
    }
}

TEST_F(FormulaCalculators, AScreenReaderReadsEachResult) {
    english->show();
    auto* fan = english->findChild<QLabel*>(QStringLiteral("FANHP"));
    // The accessible name starts as the caption alone; once a result is shown, it is read as
    // caption, colon and result text.
    EXPECT_EQ(fan->accessibleName(), QStringLiteral("Fan result"));
    Enter(*english, "F1", QStringLiteral("10000"));
    Enter(*english, "FANPRESS", QStringLiteral("2"));
    Choose(*english, "PRESSURE1", 2);
    Enter(*english, "FANEFF1", QStringLiteral("0.65"));
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"FANHP", "Fan result: 4.84 HP"},
        {"TRQ1CALC", "Torque from power result: Error!"},
        {"ACC", "Three-phase result: Error"},
    };
    for (const auto& c : cases) {
        auto* label = english->findChild<QLabel*>(QString::fromLatin1(c.label));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(read, nullptr) << c.label;
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), c.name);
    }
}

TEST_F(FormulaCalculators, KeyFilterHoldsForTypedAndPastedTextWithTheUserSeparators) {
    // Comma as the decimal mark and point as the thousands separator, so the filter has to use the
    // session's marks.
    UseSeparators(",", ".");
    english->show();
    QLineEdit* edit = Edit(*english, "TRQ1");
    edit->setFocus();
    edit->clear();
    // Letters, the minus sign, spaces and characters outside the marks are dropped, both when
    // typed and when pasted.
    QTest::keyClicks(edit, QStringLiteral("1a.2-34,5 e"));
    EXPECT_EQ(edit->text().toStdString(), "1.234,5");
    edit->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("x1.2+34;,5"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "1.234,5");
    // On Return the value gains its second decimal.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text().toStdString(), "1.234,50");

    Enter(*english, "SPEED1", QStringLiteral("5252"));
    EXPECT_EQ(Input(*english, "SPEED1"), "5.252,00");
    // Results too show the user's decimal mark and thousands separator.
    EXPECT_EQ(Shown(*english, "ROTHP"), "1.234,50 HP");
}

TEST_F(FormulaCalculators, ResultsGroupWithTheUserThousandsSeparator) {
    UseSeparators(".", "'");
    metric->show();
    // The apostrophe is accepted in the typed input as the thousands separator.
    Enter(*metric, "TRQ2", QStringLiteral("1'000'000"));
    Enter(*metric, "VELO", QStringLiteral("60"));
    EXPECT_EQ(Input(*metric, "TRQ2"), "1'000'000.00");
    // 1,000,000 at 60 m per min (1 m/s) gives 1,000,000 W, shown as 1'000.00 kW.
    EXPECT_EQ(Shown(*metric, "LINEARHP"), "1'000.00 kW");
}

TEST_F(FormulaCalculators, PagesHelpAndTheMainWindowMenu) {
    english->show();
    auto* pages = english->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Horse Power"));
    EXPECT_EQ(metric->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabText(0),
              QStringLiteral("Power (kW)"));
    // Six clicks on five pages show that "NextPage" stops at the last page, and "GoBack" likewise
    // stops at the first.
    for (int i = 0; i < 6; ++i) Click(*english, "NextPage");
    EXPECT_EQ(pages->currentIndex(), 4);
    Click(*english, "GoBack");
    EXPECT_EQ(pages->currentIndex(), 3);
    for (int i = 0; i < 6; ++i) Click(*english, "GoBack");
    EXPECT_EQ(pages->currentIndex(), 0);

    auto* help = english->findChild<QPushButton*>(QStringLiteral("HelpButton"));
    // The help button is hidden, yet a programmatic click still opens the "FORMULAS" topic.
    EXPECT_FALSE(help->isVisible());
    help->click();
    EXPECT_EQ(desktop.helpTopics, std::vector<QString>{QStringLiteral("FORMULAS")});

    // Every input, list and result can be found by name.
    for (QWidget* w : english->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            (qobject_cast<QLabel*>(w) && !w->objectName().isEmpty())) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }

    int englishShown = 0, metricShown = 0;
    // Once the callbacks are installed, "Formular2" opens the English calculator and
    // "dxBarButton16" the metric one; the counters confirm which callback each item runs.
    form->SetFormulaCalculators([&] { ++englishShown; }, [&] { ++metricShown; });
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("Formular2"))->isEnabled());
    Trigger("Formular2");
    Trigger("dxBarButton16");
    Trigger("dxBarButton16");
    EXPECT_EQ(englishShown, 1);
    EXPECT_EQ(metricShown, 2);
}

// The program's own windows: each menu item opens its dialog, on its first page, as the same window
// every time.
TEST_F(FormulaCalculators, MenuItemsOpenTheDialogsOnTheirFirstPage) {
    ShellForms forms(*session);
    MainWindow& main = forms.Form1();
    // The value is written before the window is shown, so it is in place when the window first
    // appears.
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1"), "0"); // no first-run question
    main.show();
    struct Opening {
        const char* action;
        const char* dialog;
    };
    std::vector<QString> seen;
    for (const Opening& o :
         {Opening{"Formular2", "TFm"}, Opening{"dxBarButton16", "TFm2"}, Opening{"Formular2", "TFm"}}) {
        QAction* action = main.findChild<QAction*>(QString::fromLatin1(o.action));
        ASSERT_TRUE(action->isEnabled()) << o.action;
        // trigger() blocks while the modal dialog runs, so the checks are queued to run inside the
        // dialog's event loop.
        QTimer::singleShot(0, &main, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The guard closes the dialog even when an ASSERT returns early from the lambda;
            // otherwise trigger() would not return.
            struct CloseAtEnd {
                QDialog* d;
                ~CloseAtEnd() { d->close(); }
            } closeAtEnd{dialog};
            seen.push_back(dialog->objectName());
            auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            EXPECT_EQ(pages->currentIndex(), 0) << o.action;
            // Leaving the dialog on page 3 lets the next opening prove that it starts again on
            // page 0.
            pages->setCurrentIndex(3); // left on another page
        });
        action->trigger();
    }
    EXPECT_EQ(seen, (std::vector<QString>{"TFm", "TFm2", "TFm"}));
    // The dialog is the same object each time: the one held by the forms, a child of the main
    // window named "TFm".
    EXPECT_EQ(&forms.Fm(), main.findChild<FormulaCalculatorDialog*>(QStringLiteral("TFm")));
}

} // namespace
