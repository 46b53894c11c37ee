// Program Setup and the company logo dialog, worked through their controls from the main window.
#include "ProgramSetupFixture.h"

#include "editing/FormHelpers.h"
#include "editing/ProjectForm.h"
#include "engine/FlowControlCurves.h"
#include "results/ResultsFormat.h"
#include "results/SetupCaptions.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/SettingsStore.h"
#include "shell/CompanyLogoDialog.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/Startup.h"
#include "support/FifoGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <array>
#include <map>

namespace {

TEST_F(ProgramSetup, PowerUnitsAndCurrencyAreLockedWhileAProjectIsActive) {
    for (bool active : {true, false}) {
        session->ProjectActive = active;
        Open([active](QDialog& d) {
            for (const char* name :
                 {"Units", "Currency", "Cur001", "Cur002", "Cur003", "Cur004", "Kw", "Hp", "CurrCustom"})
                EXPECT_EQ(Find(d, name)->isEnabled(), !active) << name << " active " << active;
            // Measurement units stay free.
            EXPECT_TRUE(Find(d, "Metric")->isEnabled());
        });
    }
    session->ProjectActive = false;
}

TEST_F(ProgramSetup, LeavingAFactorEditKeepsItInRangeWithABeep) {
    struct Case {
        const char* edit;
        QString typed;
        QString shown;
        int beeps;
    };
    const std::vector<Case> cases{
        {"CfpLbs2", QStringLiteral("2.5"), QStringLiteral("2.000"), 1},
        {"CfpLbs2", QString(), QString(), 0},                           // empty: nothing happens
        {"CfpLbs1", QStringLiteral("0.8"), QStringLiteral("0.800"), 0}, // in range, three decimals
        {"CfpLbs", QStringLiteral("12"), QStringLiteral("2.000"), 1},
        {"CfpLbs3", QStringLiteral("0.4x5"), QStringLiteral("0.450"), 0}, // a letter never arrives
        {"CfpLbs3", QStringLiteral("1.2.3"), QStringLiteral("0.550"), 1}, // no number: the factor held
    };
    for (const Case& c : cases) {
        desktop.beeps = 0;
        session->ProjectModified = false;
        Open([&](QDialog& d) {
            Type(d, c.edit, c.typed);
            EXPECT_EQ(Text(d, c.edit), c.shown) << c.edit << " " << c.typed.toStdString();
            EXPECT_EQ(desktop.beeps, c.beeps) << c.typed.toStdString();
            EXPECT_EQ(session->ProjectModified, !c.typed.isEmpty());
        });
    }
}

TEST_F(ProgramSetup, NumbersAreTypedWithTheUsersOwnSeparators) {
    UseDecimalComma();
    Open([](QDialog& d) {
        Type(d, "CfpLbs1", QStringLiteral("1,2"));
        EXPECT_EQ(Text(d, "CfpLbs1"), "1.200");
        Type(d, "DE50", QStringLiteral("0,3"));
        Click(d, "SelectBtn");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_DOUBLE_EQ(session->Project.Efficiency(1, 4, 6), 0.3);
    EXPECT_DOUBLE_EQ(session->Project.Co2Factor(0), 1.2);
}

std::map<QString, QString> StoredSettings(const MemorySettingsStore& store);

// The next start on what this one stored, with the same separators.
std::unique_ptr<Session> NextStart(const MemorySettingsStore& store,
                                   const Parameters::NumberSeparators& separators, MessageService& messages) {
    auto next = std::make_unique<Session>(std::make_unique<MemorySettingsStore>(store), &messages);
    next->Separators = separators;
    Load_OPT2(*next);
    return next;
}

TEST_F(ProgramSetup, ANumberTypedWithADecimalCommaIsKeptAtTheNextStart) {
    UseDecimalComma();
    Open([](QDialog& d) {
        Type(d, "DE50", QStringLiteral("0,3"));
        Type(d, "VfdE100", QStringLiteral("95,5"));
        Type(d, "C2E20", QStringLiteral("0,125"));
        Click(d, "SelectBtn");
    });
    EXPECT_EQ(Stored("EFF", QStringLiteral("DE50")), "0.3000");
    EXPECT_EQ(Stored("EFF", QStringLiteral("VFDE10")), "95.5");
    EXPECT_EQ(Stored("EFF", QStringLiteral("C2E20")), "0.1250");

    ScriptedMessageService quiet;
    const std::unique_ptr<Session> next = NextStart(*store, session->Separators, quiet);
    EXPECT_DOUBLE_EQ(next->Project.Efficiency(1, 4, 6), 0.3);
    EXPECT_DOUBLE_EQ(next->Project.Efficiency(2, 1, 10), 95.5);
    EXPECT_DOUBLE_EQ(next->Project.Efficiency(1, 6, 9), 0.125);
}

TEST_F(ProgramSetup, ACurveValueIsHeldToItsRangeOnLeavingTheEditAndOnOk) {
    struct Case {
        const char* edit;
        QString typed;
        QString shown;
        int beeps;
    };
    const std::vector<Case> cases{
        {"VfdE100", QStringLiteral("0"), QStringLiteral("50.0"), 1}, // a drive losing everything
        {"VfdE100", QStringLiteral("101"), QStringLiteral("100.0"), 1},
        {"DE50", QStringLiteral("7"), QStringLiteral("1.0000"), 1},
        {"C1E10", QStringLiteral("1.5"), QStringLiteral("1.0000"), 1},
        {"IvE50", QStringLiteral("0.3"), QStringLiteral("0.3"), 0},   // in range: as typed
        {"VaE50", QStringLiteral("0..3"), QStringLiteral("0..3"), 0}, // no number: left for Ok to refuse
    };
    for (const Case& c : cases) {
        desktop.beeps = 0;
        Open([&](QDialog& d) {
            Type(d, c.edit, c.typed);
            EXPECT_EQ(Text(d, c.edit), c.shown) << c.edit << " " << c.typed.toStdString();
            EXPECT_EQ(desktop.beeps, c.beeps) << c.edit << " " << c.typed.toStdString();
            if (QString(c.edit) == "VfdE100") {
                EXPECT_EQ(Text(d, "VfdE10"), c.shown);
            }
        });
    }

    // Typed and confirmed without leaving the edit.
    Open([](QDialog& d) {
        Find<QLineEdit>(d, "VfdE100")->setText(QStringLiteral("0"));
        Find<QLineEdit>(d, "DE40")->setText(QStringLiteral("7"));
        Click(d, "SelectBtn");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Stored("EFF", QStringLiteral("VFDE100")), "50.0");
    EXPECT_EQ(Stored("EFF", QStringLiteral("DE40")), "1.0000");
    for (int application = 1; application <= 3; ++application)
        EXPECT_DOUBLE_EQ(session->Project.Efficiency(application, 1, 1), 50.0) << application;
    EXPECT_DOUBLE_EQ(session->Project.Efficiency(1, 4, 7), 1.0);
}

TEST_F(ProgramSetup, AFactorConvertedToKilogramsAndBackIsTheSame) {
    Open([](QDialog& d) {
        Click(d, "Metric");
        EXPECT_EQ(Text(d, "CfpLbs3"), "0.250"); // 0.2497
        EXPECT_EQ(Text(d, "CfpLbs2"), "0.190"); // 0.1902
        // Passing through an edit without typing keeps the value behind it.
        emit Find<QLineEdit>(d, "CfpLbs3")->editingFinished();
        Click(d, "English");
        EXPECT_EQ(Text(d, "CfpLbs3"), "0.550");
        EXPECT_EQ(Text(d, "CfpLbs2"), "0.419");
        // A typed value converts from what was typed.
        Type(d, "CfpLbs3", QStringLiteral("0.6"));
        Click(d, "Metric");
        EXPECT_EQ(Text(d, "CfpLbs3"), "0.272");
        Click(d, "English");
        EXPECT_EQ(Text(d, "CfpLbs3"), "0.600");
    });
}

TEST_F(ProgramSetup, TheCarbonResetShowsTheDefaultsInTheWeightUnitShown) {
    const struct {
        bool metricStored;
        bool clickMetric;
        QString coal, user;
        QString label;
    } cases[] = {
        {false, false, QStringLiteral("0.705"), QStringLiteral("1.000"), QStringLiteral("Lbs")},
        {false, true, QStringLiteral("0.320"), QStringLiteral("0.454"), QStringLiteral("Kg")},
        {true, false, QStringLiteral("0.320"), QStringLiteral("0.454"), QStringLiteral("Kg")},
    };
    for (const auto& c : cases) {
        store->Write(QStringLiteral("PROGRAM"), QStringLiteral("DS"), c.metricStored ? "1" : "0");
        store->Write(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV1"), QStringLiteral("0.9"));
        Load_OPT2(*session);
        Open([&](QDialog& d) {
            if (c.clickMetric) Click(d, "Metric");
            Click(d, "bibCrbnFtpr_Rset");
            EXPECT_EQ(Text(d, "CfpLbs1"), c.coal) << c.metricStored << c.clickMetric;
            EXPECT_EQ(Text(d, "CfpLbs"), c.user) << c.metricStored << c.clickMetric;
            EXPECT_EQ(Find<QLabel>(d, "WeightLabel")->text(), c.label);
            // Back in pounds, the factory values.
            Click(d, "English");
            EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
        });
    }
}

TEST_F(ProgramSetup, CheckingMetricByTheAccessibleToggleConverts) {
    Open([](QDialog& d) {
        QAccessibleInterface* metric = QAccessible::queryAccessibleInterface(Find(d, "Metric"));
        ASSERT_NE(metric, nullptr);
        ASSERT_NE(metric->actionInterface(), nullptr);
        metric->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        ASSERT_TRUE(Find<QRadioButton>(d, "Metric")->isChecked());
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.320");
        EXPECT_EQ(Find<QLabel>(d, "WeightLabel")->text(), "Kg");
        QAccessible::queryAccessibleInterface(Find(d, "English"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
        Click(d, "Metric");
        Click(d, "SelectBtn");
    });
    EXPECT_TRUE(session->Settings.MetricUnits);
    // Shown again in kilograms, nothing converts on opening.
    Open([](QDialog& d) { EXPECT_EQ(Text(d, "CfpLbs1"), "0.320"); });
}

TEST_F(ProgramSetup, AnEmptiedFactorKeepsItsLastValue) {
    store->Write(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV"), QStringLiteral("1.250"));
    Load_OPT2(*session);
    Open([](QDialog& d) {
        Type(d, "CfpLbs", QString());
        Type(d, "CfpLbs2", QStringLiteral("0.5"));
        Find<QLineEdit>(d, "CfpLbs2")->clear();
        Click(d, "SelectBtn");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Stored("CARBONFP", QStringLiteral("CBFPCONV")), "1.250");
    EXPECT_EQ(Stored("CARBONFP", QStringLiteral("CBFPCONV2")), "0.500");
    EXPECT_DOUBLE_EQ(session->Project.Co2FactorUser(), 1.25);
    EXPECT_DOUBLE_EQ(session->Project.Co2FactorGas(), 0.5);
    ScriptedMessageService quiet;
    EXPECT_DOUBLE_EQ(NextStart(*store, session->Separators, quiet)->Project.Co2FactorUser(), 1.25);
}

TEST_F(ProgramSetup, TextsLongerThanTheirEditsAreShownWholeAndAnUnchangedOkChangesNothing) {
    const QString co2 = QStringLiteral("Strommix \u2013 \u00D6kostrom");
    const QString title = QStringLiteral("Variable Inlet Guide Vanes Xy"); // 29 characters
    const QString preparer = QString(300, QLatin1Char('p'));
    const QString company = QStringLiteral("Korvale\r\n") + QString(250, QLatin1Char('c'));
    store->Write(QStringLiteral("CARBONFP"), QStringLiteral("CFPDES"), co2);
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("CS"), QStringLiteral("3"));
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("CC"), QStringLiteral("EURO!"));
    store->Write(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE"), title);
    store->Write(QStringLiteral("USER"), QStringLiteral("PREP"), preparer);
    store->Write(QStringLiteral("USER"), QStringLiteral("CPINFO"), company);
    Load_OPT2(*session);
    session->ProjectModified = false;
    const std::map<QString, QString> stored = StoredSettings(*store);

    Open([&](QDialog& d) {
        EXPECT_EQ(Text(d, "CfpDes"), co2);
        EXPECT_EQ(Text(d, "CurrCustom"), "EURO!");
        EXPECT_EQ(Text(d, "CustomTitle2"), title);
        EXPECT_EQ(Find<QPlainTextEdit>(d, "PrBy")->toPlainText(), preparer);
        EXPECT_EQ(Find<QPlainTextEdit>(d, "CompanyInfo")->toPlainText().size(), company.size() - 1);
        // What a person types is still held to the edit's limit.
        QLineEdit* currency = Find<QLineEdit>(d, "CurrCustom");
        currency->end(false);
        QTest::keyClicks(currency, QStringLiteral("XY"));
        EXPECT_EQ(currency->text(), "EURO!");
        Click(d, "SelectBtn");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(StoredSettings(*store), stored);
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(session->Settings.Co2Title, co2);
    EXPECT_EQ(session->Settings.CurrencySymbol, "EURO!");
    EXPECT_EQ(session->Settings.Custom2Title, title);
}

TEST_F(ProgramSetup, KeyFiltersHoldForPastedTextAndLimitsForLongText) {
    Open([](QDialog& d) {
        QLineEdit* damper = Find<QLineEdit>(d, "DE50");
        damper->clear();
        damper->insert(QStringLiteral("a0.1b7-"));
        EXPECT_EQ(damper->text(), "0.17");
        QLineEdit* factor = Find<QLineEdit>(d, "CfpLbs1");
        factor->clear();
        factor->insert(QStringLiteral("x0.9"));
        EXPECT_EQ(factor->text(), "0.9");
        QLineEdit* title = Find<QLineEdit>(d, "CustomTitle1");
        title->clear();
        title->insert(QString(40, QLatin1Char('t')));
        EXPECT_EQ(title->text().size(), 25);
        QLineEdit* currency = Find<QLineEdit>(d, "CurrCustom");
        currency->clear();
        currency->insert(QStringLiteral("EURO"));
        EXPECT_EQ(currency->text(), "EUR");
        QPlainTextEdit* memo = Find<QPlainTextEdit>(d, "PrBy");
        memo->setPlainText(QString(300, QLatin1Char('p')));
        EXPECT_EQ(memo->toPlainText().size(), 240);
    });
}

TEST_F(ProgramSetup, TextsThatTravelInProjectFilesTakeOnlyWindows1252) {
    const std::vector<std::pair<const char*, QString>> cases{{"CustomTitle1", QStringLiteral("Ω-Bypass ✓")},
                                                             {"CurrCustom", QStringLiteral("Ω€")},
                                                             {"CfpDes", QStringLiteral("Wind ☀ Süd")}};
    const std::vector<QString> kept{QStringLiteral("-Bypass "), QStringLiteral("€"),
                                    QStringLiteral("Wind  Süd")};
    Open([&](QDialog& d) {
        EXPECT_EQ(Find<QLineEdit>(d, "CurrCustom")->toolTip(), FileTextHint());
        for (size_t i = 0; i < cases.size(); ++i) {
            QLineEdit* edit = Find<QLineEdit>(d, cases[i].first);
            if (edit->toolTip() == FileTextHint()) {
                EXPECT_EQ(edit->accessibleDescription(), FileTextHint()) << cases[i].first;
            }
            edit->clear();
            edit->insert(cases[i].second);
            EXPECT_EQ(edit->text(), kept[i]) << cases[i].first;
        }
        Click(d, "SelectBtn");
    });
    EXPECT_EQ(Stored("EFF", QStringLiteral("CUSTOM1TITLE")), kept[0]);
    EXPECT_EQ(Stored("CARBONFP", QStringLiteral("CFPDES")), kept[2]);
}

TEST_F(ProgramSetup, SwitchingUnitsConvertsTheFactorsOncePerSwitch) {
    Open([](QDialog& d) {
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
        Click(d, "Metric");
        Click(d, "Metric");
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.320");
        EXPECT_EQ(Text(d, "CfpLbs"), "0.454");
        EXPECT_EQ(Find<QLabel>(d, "WeightLabel")->text(), "Kg");
        Click(d, "English");
        Click(d, "English");
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
        EXPECT_EQ(Text(d, "CfpLbs"), "1.000");
        EXPECT_EQ(Find<QLabel>(d, "WeightLabel")->text(), "Lbs");
    });
    // Kilograms are what the dialog shows once metric units are stored.
    Open([](QDialog& d) {
        Click(d, "Metric");
        Click(d, "SelectBtn");
    });
    EXPECT_TRUE(session->Settings.MetricUnits);
    EXPECT_EQ(Stored("CARBONFP", QStringLiteral("CBFPCONV1")), "0.320");
    Open([](QDialog& d) {
        Click(d, "Metric");
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.320");
        Click(d, "English");
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
    });
}

TEST_F(ProgramSetup, ResetsActAtOnce) {
    store->Write(QStringLiteral("EFF"), QStringLiteral("CUSTOM1TITLE"), QStringLiteral("Belt"));
    store->Write(QStringLiteral("EFF"), QStringLiteral("CUSTOM1"), QStringLiteral("1"));
    store->Write(QStringLiteral("EFF"), QStringLiteral("C1E50"), QStringLiteral("0.3"));
    store->Write(QStringLiteral("EFF"), QStringLiteral("DE50"), QStringLiteral("0.2"));
    store->Write(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV2"), QStringLiteral("0.9"));
    Load_OPT2(*session);
    ASSERT_EQ(session->Settings.Custom1Title, "Belt");
    Open([this](QDialog& d) {
        EXPECT_EQ(Text(d, "CustomTitle1"), "Belt");
        EXPECT_EQ(Text(d, "C1E50"), "0.3000");
        Click(d, "bibCustEffc_Rset");
        EXPECT_EQ(Text(d, "CustomTitle1"), "Custom 1");
        EXPECT_EQ(Text(d, "CustomTitle2"), "Custom 2");
        EXPECT_EQ(Text(d, "C1E50"), "1.0000");
        EXPECT_EQ(session->Settings.Custom1Title, "Custom 1");
        EXPECT_FALSE(session->Settings.Custom1Selected);
        EXPECT_FALSE(Find<QCheckBox>(d, "Cust1Select")->isChecked());

        EXPECT_EQ(Text(d, "DE50"), "0.2000");
        Click(d, "bibEffcSetp_Rset");
        EXPECT_EQ(Text(d, "DE50"), "0.1767");
        EXPECT_EQ(Text(d, "VfdE100"), "97.0");

        EXPECT_EQ(Text(d, "CfpLbs2"), "0.900");
        Click(d, "bibCrbnFtpr_Rset");
        EXPECT_EQ(Text(d, "CfpLbs2"), "0.419");
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
        EXPECT_EQ(Text(d, "CfpLbs"), "1.000");
        Click(d, "SelectBtn");
    });
    EXPECT_EQ(Stored("EFF", QStringLiteral("CUSTOM1TITLE")), "Custom 1");
    EXPECT_EQ(Stored("EFF", QStringLiteral("CUSTOM1")), "0");
    EXPECT_EQ(Stored("EFF", QStringLiteral("DE50")), "0.1767");
    EXPECT_EQ(Stored("CARBONFP", QStringLiteral("CBFPCONV2")), "0.419");
}

TEST_F(ProgramSetup, TheDriveEfficiencyIsOneValueForEveryPoint) {
    Open([](QDialog& d) {
        Type(d, "VfdE100", QStringLiteral("95"));
        EXPECT_EQ(Text(d, "VfdE10"), "95");
        Click(d, "SelectBtn");
    });
    for (int point = 1; point <= Parameters::kCurvePoints; ++point) {
        const QString name = QStringLiteral("VFDE%1").arg(Parameters::CurvePointFlow(point));
        EXPECT_EQ(Stored("EFF", name), "95") << name.toStdString();
        for (int application = 1; application <= 3; ++application)
            EXPECT_EQ(session->Project.Efficiency(application, 1, point), 95.0)
                << application << " " << point;
    }
}

TEST_F(ProgramSetup, PageButtonsStopAtTheEnds) {
    Open([](QDialog& d) {
        ASSERT_EQ(Page(d), 0);
        Click(d, "GoBack_Button");
        EXPECT_EQ(Page(d), 0);
        for (int i = 0; i < 8; ++i) Click(d, "NextButton");
        EXPECT_EQ(Page(d), 6); // "Detailed estimate", the last page
        Click(d, "GoBack_Button");
        EXPECT_EQ(Page(d), 5);
    });
}

// Every value Save_Opt writes, as the store holds it.
std::map<QString, QString> StoredSettings(const MemorySettingsStore& store) {
    std::map<QString, QString> values;
    auto keep = [&](const QString& group, const QString& name) {
        values[group + QLatin1Char('\\') + name] =
            store.Contains(group, name) ? store.Value(group, name) : QStringLiteral("<none>");
    };
    for (const char* prefix : {"DE", "IVE", "VAE", "C1E", "C2E", "VFDE"})
        for (int point = 1; point <= Parameters::kCurvePoints; ++point)
            keep(QStringLiteral("EFF"),
                 QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(Parameters::CurvePointFlow(point)));
    for (const char* name : {"CUSTOM1", "CUSTOM2", "CUSTOM1TITLE", "CUSTOM2TITLE"})
        keep(QStringLiteral("EFF"), QString::fromLatin1(name));
    for (const char* name : {"CFP", "CFPDES", "CBFPCONV", "CBFPCONV1", "CBFPCONV2", "CBFPCONV3"})
        keep(QStringLiteral("CARBONFP"), QString::fromLatin1(name));
    for (const char* name : {"PS", "DS", "CS", "CC", "L1", "L2", "L3", "L4", "L50"})
        keep(QStringLiteral("PROGRAM"), QString::fromLatin1(name));
    keep(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"));
    keep(QStringLiteral("USER"), QStringLiteral("PREP"));
    keep(QStringLiteral("USER"), QStringLiteral("CPINFO"));
    return values;
}

// What the program computes with and shows, besides the store.
std::vector<QString> ProgramValues(Session& s) {
    std::vector<QString> values;
    const ProgramSettings& p = s.Settings;
    values.insert(values.end(),
                  {p.CurrencySymbol, p.CustomCurrency, p.Co2Title, p.Custom1Title, p.Custom2Title,
                   p.LogoFileName, QString::number(p.MetricUnits), QString::number(p.CurrencyMode),
                   QString::number(p.Custom1Selected), QString::number(p.Custom2Selected),
                   QString::number(p.ReportCustomerBlock), QString::number(p.ShowIntroScreen),
                   QString::number(p.AutoPowerUnit), QString::number(p.AutoUpdateCheck),
                   QString::number(s.ProjectModified), QString::number(s.Project.MetricPower()),
                   QString::number(s.Project.CumulativePayback()), QString::number(s.Project.Co2Source())});
    for (int source = 0; source < 4; ++source)
        values.push_back(QString::number(s.Project.Co2Factor(source), 'g', 17));
    for (int app = 1; app <= 3; ++app)
        for (int column = 1; column <= 7; ++column)
            for (int point = 1; point <= Parameters::kCurvePoints; ++point)
                values.push_back(QString::number(s.Project.Efficiency(app, column, point), 'g', 17));
    for (int n = 1; n <= Parameters::kParamCount; ++n)
        values.push_back(QString::number(s.Params.ParamValue(n), 'g', 9));
    return values;
}

TEST_F(ProgramSetup, LeavingWithoutOkKeepsEveryValue) {
    const QString logo = Path(QStringLiteral("logo.png"));
    ASSERT_TRUE(QImage(40, 20, QImage::Format_RGB32).save(logo));
    store->Write(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), logo);
    Load_OPT2(*session);
    Load_OPT(*session); // as the main window's command does before showing the dialog
    const std::vector<QString> program = ProgramValues(*session);
    const std::map<QString, QString> stored = StoredSettings(*store);
    const int count = store->Count();

    // Something changed on every page, then the dialog left by each way that is not Ok.
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> leaves{
        {"Cancel", [](QDialog& d) { Click(d, "Cancel_Button"); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close", [](QDialog& d) { d.close(); }},
    };
    for (const auto& [how, leave] : leaves) {
        Open([&, leave = leave](QDialog& d) {
            Click(d, "Cur001");
            Click(d, "Kw");
            ASSERT_TRUE(Find<QRadioButton>(d, "Kw")->isChecked());
            Click(d, "Metric");
            Click(d, "L2");
            Click(d, "L4");
            Click(d, "bibEffcSetp_Rset");
            Type(d, "DE50", QStringLiteral("0.5"));
            Type(d, "VfdE100", QStringLiteral("90"));
            Click(d, "bibCustEffc_Rset");
            Type(d, "C2E30", QStringLiteral("0.3"));
            Click(d, "Cfp03");
            ASSERT_TRUE(Find<QRadioButton>(d, "Cfp03")->isChecked());
            Type(d, "CfpLbs2", QStringLiteral("2.5"));
            Click(d, "bibCrbnFtpr_Rset");
            Type(d, "CfpDes", QStringLiteral("Wind"));
            Find<QPlainTextEdit>(d, "PrBy")->setPlainText(QStringLiteral("Someone else"));
            Click(d, "BitBtn2"); // the logo cleared
            leave(d);
            EXPECT_FALSE(d.isVisible()) << how;
        });
        EXPECT_EQ(StoredSettings(*store), stored) << how;
        EXPECT_EQ(store->Count(), count) << how;
        const std::vector<QString> now = ProgramValues(*session);
        ASSERT_EQ(now.size(), program.size());
        for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], program[i]) << how << " value " << i;
    }
    // Shown again, the dialog shows what is in force.
    Open([&](QDialog& d) {
        EXPECT_EQ(Text(d, "CfpLbs1"), "0.705");
        EXPECT_EQ(Text(d, "DE50"), "0.1767");
        EXPECT_EQ(Text(d, "LogoFileN"), logo);
        EXPECT_TRUE(Find<QRadioButton>(d, "English")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(d, "Cur002")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(d, "Cfp01")->isChecked());
    });
}

TEST_F(ProgramSetup, TwoWindowsOverOneStoreKeepEachOthersChanges) {
    // Two running programs of one user: two sessions over one settings file, both dialogs open.
    const QString ini = Path(QStringLiteral("shared.ini"));
    struct Window {
        std::unique_ptr<Session> session;
        std::unique_ptr<ProgramSetupDialog> dialog;
    };
    std::array<Window, 2> windows;
    for (Window& w : windows) {
        w.session = std::make_unique<Session>(std::make_unique<QtSettingsStore>(ini), &messages);
        w.session->Separators = Parameters::NumberSeparators{};
        Load_OPT2(*w.session);
    }
    for (Window& w : windows) {
        Load_OPT(*w.session);
        w.dialog = std::make_unique<ProgramSetupDialog>(*w.session, nullptr);
        w.dialog->show();
    }
    QDialog& a = *windows[0].dialog;
    QDialog& b = *windows[1].dialog;

    const auto flipped = [](QDialog& d, const char* box) {
        return Find<QCheckBox>(d, box)->isChecked() ? std::string("0") : std::string("1");
    };
    const std::string l50 = flipped(b, "L50");
    const std::string l4 = flipped(a, "L4");
    Click(b, "L50");
    Type(b, "CustomTitle1", QStringLiteral("Bypass"));
    Type(b, "DE50", QStringLiteral("0.5"));
    Click(b, "Cur003");
    Click(b, "SelectBtn");
    ASSERT_FALSE(b.isVisible());

    Click(a, "L4");
    Type(a, "DE90", QStringLiteral("0.9"));
    Click(a, "SelectBtn");
    ASSERT_FALSE(a.isVisible());

    QtSettingsStore stored(ini);
    const auto value = [&stored](const char* group, const char* name) {
        QString v;
        stored.Read(QString::fromLatin1(group), QString::fromLatin1(name), v);
        return v.toStdString();
    };
    EXPECT_EQ(value("PROGRAM", "L50"), l50) << "B's change";
    EXPECT_EQ(value("EFF", "CUSTOM1TITLE"), "Bypass") << "B's change";
    EXPECT_EQ(value("EFF", "DE50"), "0.5") << "B's change";
    EXPECT_EQ(value("PROGRAM", "CS"), "2") << "B's change";
    EXPECT_EQ(value("PROGRAM", "L4"), l4) << "A's change";
    EXPECT_EQ(value("EFF", "DE90"), "0.9") << "A's change";
}

TEST_F(ProgramSetup, ClosingADialogThatWasNeverShownChangesNothing) {
    const std::vector<QString> program = ProgramValues(*session);
    setup->reject();
    EXPECT_EQ(ProgramValues(*session), program);
    EXPECT_EQ(session->Settings.Custom1Title, "Custom 1");
}

TEST_F(ProgramSetup, OkRefusesAnEfficiencyThatIsNoNumber) {
    struct Case {
        const char* edit;
        QString typed;
        std::string named;
        int page;
        QString corrected; // a number within the point's range
        const char* storedName;
    };
    const std::vector<Case> cases{
        {"DE50", QStringLiteral("0..5"), "Outlet Damper 50%", 1, QStringLiteral("0.25"), "DE50"},
        {"C2E10", QString(), "Custom Control 2 10%", 2, QStringLiteral("0.25"), "C2E10"},
        {"VfdE100", QStringLiteral("."), "VFD / Inverter 100%", 1, QStringLiteral("92.5"), "VFDE40"},
    };
    for (const Case& c : cases) {
        messages.Reset();
        const std::map<QString, QString> stored = StoredSettings(*store);
        Open([&](QDialog& d) {
            Click(d, "Cur001"); // something else to store
            EXPECT_TRUE(Find<QRadioButton>(d, "Cur001")->isChecked());
            Type(d, c.edit, c.typed);
            Click(d, "NextButton");
            Click(d, "NextButton");
            Click(d, "NextButton");
            Click(d, "SelectBtn");
            EXPECT_TRUE(d.isVisible()) << c.edit;
            ASSERT_EQ(messages.Messages().size(), 1u) << c.edit;
            EXPECT_NE(messages.LastText().toStdString().find(c.named), std::string::npos)
                << messages.LastText().toStdString();
            EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
            EXPECT_EQ(Page(d), c.page) << c.edit;
            EXPECT_EQ(StoredSettings(*store), stored) << c.edit;
            // Mended, the dialog stores.
            Type(d, c.edit, c.corrected);
            Click(d, "SelectBtn");
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(Stored("PROGRAM", QStringLiteral("CS")), "0");
    }
    for (const Case& c : cases)
        EXPECT_EQ(Stored("EFF", QString::fromLatin1(c.storedName)).toDouble(), c.corrected.toDouble())
            << c.storedName;
}

// The detailed estimate is off until turned on; its part-load switch follows it; Ok keeps both.
TEST_F(ProgramSetup, TheDetailedEstimatePageTurnsItOn) {
    EXPECT_FALSE(session->Settings.Detailed.Enabled);
    Open([](QDialog& d) {
        QTabWidget* pages = Find<QTabWidget>(d, "PageControl1");
        EXPECT_EQ(pages->tabText(6), QStringLiteral("Detailed estimate"));
        pages->setCurrentIndex(6);
        auto* on = Find<QCheckBox>(d, "DetailedEstimate");
        auto* partLoad = Find<QCheckBox>(d, "DetailedPartLoad");
        EXPECT_FALSE(on->isChecked());
        EXPECT_TRUE(partLoad->isChecked());
        EXPECT_FALSE(partLoad->isEnabled());
        for (QCheckBox* box : {on, partLoad}) {
            EXPECT_FALSE(box->accessibleName().isEmpty());
            EXPECT_EQ(box->accessibleDescription(), box->toolTip());
        }
        Click(d, "DetailedEstimate");
        EXPECT_TRUE(partLoad->isEnabled());
        Click(d, "DetailedPartLoad");
        Click(d, "SelectBtn");
    });
    EXPECT_TRUE(session->Settings.Detailed.Enabled);
    EXPECT_FALSE(session->Settings.Detailed.PartLoad);
    EXPECT_EQ(Stored("PROGRAM", QStringLiteral("DETAILED")), "1");
    EXPECT_EQ(Stored("PROGRAM", QStringLiteral("DETAILEDPL")), "0");
    // Shown again as stored.
    Open([](QDialog& d) {
        EXPECT_TRUE(Find<QCheckBox>(d, "DetailedEstimate")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(d, "DetailedPartLoad")->isChecked());
        Click(d, "Cancel_Button");
    });
}

TEST_F(ProgramSetup, TheProjectFormOpensItAtAVisiblePage) {
    EXPECT_TRUE(setup->ShowAtPage(QStringLiteral("Carbon Footprint")));
    ASSERT_EQ(shownDialogs, QStringList{QStringLiteral("TMultip")});
    EXPECT_EQ(setup->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentWidget()->objectName(),
              "ctsCarbonFootprint");
    setup->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setTabVisible(4, false);
    EXPECT_FALSE(setup->ShowAtPage(QStringLiteral("Report Layout")));
    EXPECT_FALSE(setup->ShowAtPage(QStringLiteral("No Such Page")));
    EXPECT_EQ(shownDialogs.size(), 1);
    // The main window's command always starts at the first page.
    Open([](QDialog& d) { EXPECT_EQ(Page(d), 0); });
}

// What Step 4 shows for system 1 of `s`: its present energy and CO2.
std::pair<QString, QString> PresentFigures(Session& s, SystemAnalysis& system) {
    constexpr int kPresent = 3;
    const double kwh = system.AnnualEnergy(kPresent);
    const double co2 = system.Co2(kPresent);
    return {EnergyText(kwh, EnergyScale(kwh, s.Settings.AutoPowerUnit), s.Separators),
            WeightText(
                co2,
                WeightScale(co2, s.Settings.MetricUnits, s.Setup.WeightLabel, SetupCaptions::WeightLabelTons),
                s.Separators)};
}

TEST_F(ProgramSetup, ANewProjectComputesWithTheCurveAndFactorConfirmed) {
    Open([](QDialog& d) {
        Type(d, "DE50", QStringLiteral("0.5"));
        Type(d, "CfpLbs1", QStringLiteral("1.5"));
        Click(d, "SelectBtn");
    });

    // A new fan project with an outlet damper, entered to Step 4.
    ProjectForm project(*session);
    project.RunModal = [](QDialog& d) {
        d.show();
        return 0;
    };
    session->ProjectType = 0;
    session->ProjectActive = true;
    session->NewProjectPending = true;
    session->NewProjectApplication = 0;
    project.ClearInfoClick();
    project.ShowModal();
    auto* steps = project.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* next = project.findChild<QPushButton*>(QStringLiteral("Continue"));
    next->click();
    next->click();
    ASSERT_EQ(steps->currentWidget()->objectName(), "Step3");
    SelectItemData(project.findChild<QComboBox*>(QStringLiteral("FanFlowControl")), 1);
    next->click();
    ASSERT_EQ(steps->currentWidget()->objectName(), "Step4");
    const QString shownEnergy = project.findChild<QLabel*>(QStringLiteral("Present_Kw"))->text();
    const QString shownCo2 = project.findChild<QLabel*>(QStringLiteral("Present_Co2"))->text();

    // The same system in an engine of its own, given the changed curve point and factor directly.
    ScriptedMessageService quiet;
    Session reference(std::make_unique<MemorySettingsStore>(), &quiet);
    reference.Separators = session->Separators;
    Load_OPT2(reference);
    reference.Project.SetSystemCount(1);
    SystemAnalysis& system = *reference.Project.System(1);
    system.Assign(*session->Project.System(1));
    ASSERT_EQ(system.FlowControl(), 1);
    const std::pair<QString, QString> factory = PresentFigures(reference, system);
    reference.Project.SetEfficiency(1, 4, 0.5, 6); // fan, outlet damper, 50 % flow
    reference.Project.SetCo2Factor(0, 1.5);
    const std::pair<QString, QString> changed = PresentFigures(reference, system);
    EXPECT_NE(changed.first, factory.first);
    EXPECT_EQ(shownEnergy, changed.first);
    EXPECT_EQ(shownCo2, changed.second);
    session->ProjectActive = false;
}

TEST_F(ProgramSetup, TheShellOpensItFromTheMainWindowAndTheProjectForm) {
    ShellForms forms(*session);
    ProjectForm& project = forms.FanForm();
    project.RunModal = [](QDialog& d) {
        d.show();
        return 0;
    };
    QStringList opened;
    forms.Multip().SetDialogRunner([&opened](QDialog& d) {
        d.show();
        opened << d.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentWidget()->objectName();
        d.reject();
        return int(QDialog::Rejected);
    });
    project.ShowModal();
    for (const char* button : {"BitBtn10", "BitBtn3", "EditReportButton"}) {
        auto* b = project.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_TRUE(b->isEnabled()) << button;
    }
    project.findChild<QPushButton*>(QStringLiteral("BitBtn10"))->click();
    project.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    QAction* command = forms.Form1().findChild<QAction*>(QStringLiteral("ProgramSetup"));
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("ctsReportLayout"), QStringLiteral("ctsCarbonFootprint"),
                                   QStringLiteral("ctsPreferences")}));
}

TEST_F(ProgramSetup, EveryControlHasAnAccessibleNameAndTheHintIsItsTooltip) {
    for (QWidget* w : setup->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QPlainTextEdit*>(w))
            continue;
        if (w->objectName().isEmpty() || qobject_cast<QTabBar*>(w->parentWidget())) continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(setup->findChild<QWidget*>(QStringLiteral("GoBack_Button"))->toolTip(), "Go back one page");
    EXPECT_EQ(setup->findChild<QWidget*>(QStringLiteral("LogoFileN"))->accessibleName(),
              "Custom Logo Filename");
    EXPECT_FALSE(setup->findChild<QWidget*>(QStringLiteral("Url"))->isEnabled());
}

// ---- the company logo ----

class CompanyLogo : public ProgramSetup {
protected:
    QString Picture(const char* name, int width, int height) {
        const QString path = Path(QString::fromLatin1(name));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(CompanyLogo, AReadablePictureIsScaledToFitAndTakenOverOnOk) {
    const QString wide = Picture("wide.png", 500, 100);
    files.Answer(wide);
    Open([&](QDialog& d) {
        person.push_back([&](QDialog& logo) {
            EXPECT_EQ(logo.objectName(), "TCLg");
            Click(logo, "SpeedButton3");
            const QPixmap shown = Find<QLabel>(logo, "LG1")->pixmap();
            EXPECT_EQ(shown.size(), QSize(250, 50));
            Click(logo, "SpeedButton1");
        });
        Click(d, "BitBtn1");
        EXPECT_EQ(Text(d, "LogoFileN"), wide);
        EXPECT_EQ(Find(d, "LogoFileN")->toolTip(), wide);
        Click(d, "SelectBtn");
    });
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(Stored("CUSTOMREP", QStringLiteral("LOGOFN")), wide);
    EXPECT_EQ(session->Settings.LogoFileName, wide);
}

TEST_F(CompanyLogo, AnUnreadableFileIsRefusedAndCancelRestoresTheName) {
    const QString before = Picture("before.png", 100, 40);
    store->Write(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), before);
    Load_OPT2(*session);
    const QString broken = Path(QStringLiteral("broken.png"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
    }
    for (const char* button : {"SpeedButton1", "SpeedButton2"}) {
        messages.Reset();
        files.Answer(broken);
        Open([&](QDialog& d) {
            person.push_back([&](QDialog& logo) {
                auto& dialog = static_cast<CompanyLogoDialog&>(logo);
                EXPECT_TRUE(dialog.LogoLoaded());
                Click(logo, "SpeedButton3");
                EXPECT_EQ(messages.LastText(), "Invalid graphic format, company logo not loaded !");
                EXPECT_EQ(messages.Messages().back().kind, MessageKind::Warning);
                EXPECT_FALSE(dialog.LogoLoaded());
                EXPECT_EQ(session->Settings.LogoFileName, broken);
                Click(logo, button);
                EXPECT_FALSE(dialog.LogoAccepted());
            });
            Click(d, "BitBtn1");
            EXPECT_EQ(Text(d, "LogoFileN"), before) << button;
            EXPECT_EQ(session->Settings.LogoFileName, QString(button) == "SpeedButton2" ? before : broken);
            Click(d, "SelectBtn");
        });
        EXPECT_EQ(Stored("CUSTOMREP", QStringLiteral("LOGOFN")), before) << button;
    }
    // A readable choice cancelled leaves the name as it was.
    const QString other = Picture("other.png", 60, 60);
    files.Answer(other);
    Open([&](QDialog& d) {
        person.push_back([&](QDialog& logo) {
            Click(logo, "SpeedButton3");
            Click(logo, "SpeedButton2");
        });
        Click(d, "BitBtn1");
        EXPECT_EQ(Text(d, "LogoFileN"), before);
        EXPECT_EQ(session->Settings.LogoFileName, before);
    });
}

// A FIFO named as the logo (or swapped in for it) is never opened: Program Setup and the logo dialog
// open at once, and the logo is refused as an unreadable picture.
TEST_F(CompanyLogo, AFifoAsTheLogoIsRefusedWithoutBlocking) {
    const QString fifo = Path(QStringLiteral("logo.png"));
    FifoGuard guard(fifo);
    ASSERT_TRUE(guard.Made());
    store->Write(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), fifo);
    Load_OPT2(*session);
    Open([&](QDialog& d) {
        EXPECT_EQ(Text(d, "LogoFileN"), fifo);
        person.push_back([&](QDialog& logo) {
            auto& dialog = static_cast<CompanyLogoDialog&>(logo);
            EXPECT_FALSE(dialog.LogoLoaded());
            EXPECT_EQ(messages.LastText(), "Invalid graphic format, company logo not loaded !");
            Click(logo, "SpeedButton1");
            EXPECT_FALSE(dialog.LogoAccepted());
        });
        Click(d, "BitBtn1");
        Click(d, "SelectBtn");
    });
    EXPECT_FALSE(guard.WasOpened());
}

} // namespace
