#include "results/ResultsFormat.h"
#include "results/ListItems.h"
#include "results/ResultsFiles.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

const Parameters::NumberSeparators kEnglish{".", ","};
const Parameters::NumberSeparators kGerman{",", "."};

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

TEST(GroupedInteger, RoundsHalvesAwayFromZeroThenGroupsTheRoundedDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {999.4, "999"},
        {999.5, "1,000"}, // grouped after rounding
        {0.5, "1"},
        {2.5, "3"},
        {-0.5, "-1"},
        {-0.4, "0"}, // no "-0"
        {-1234, "-1,234"},
        {1234567.5, "1,234,568"},
        {999999999999.0, "999,999,999,999"},
        {1234567890123.0, "1234,567,890,123"}, // four groups at most
    };
    for (const Case& c : cases) EXPECT_EQ(GroupedInteger(c.value, kEnglish), Q(c.expected)) << c.value;
    EXPECT_EQ(GroupedInteger(2500000, kGerman), Q("2.500.000"));
}

TEST(GroupedTwoDecimals, SinglePrecisionThenPointAndTheUsersThousandsSeparator) {
    struct Case {
        double value;
        Parameters::NumberSeparators separators;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1500, kEnglish, "1,500.00"},
        {1.25, kEnglish, "1.25"},
        {0.125, kEnglish, "0.13"},
        {-1234.5, kEnglish, "-1,234.50"},
        {-0.001, kEnglish, "0.00"},
        {1234567.891, kEnglish, "1,234,567.88"}, // as a float it is 1234567.875
        {1234.5, kGerman, "1.234.50"},           // the decimal mark stays a point
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupedTwoDecimals(c.value, c.separators), Q(c.expected)) << c.value;
}

TEST(PlainNumber, OneDecimalOnlyForAFractionAndBlanksOnlyAroundGivenParts) {
    EXPECT_EQ(PlainNumber(12, {}, Q("ft.wg.")), Q("12 ft.wg."));
    EXPECT_EQ(PlainNumber(12.5, {}, Q("ft.wg.")), Q("12.5 ft.wg."));
    EXPECT_EQ(PlainNumber(12.5, {}, Q("kPa")), Q("12.5 kPa"));
    EXPECT_EQ(PlainNumber(95.2f, {}, Q("%")), Q("95.2 %"));
    EXPECT_EQ(PlainNumber(12.96), Q("13.0"));
    EXPECT_EQ(PlainNumber(8760), Q("8760"));
    EXPECT_EQ(PlainNumber(25, Q("$"), Q("per HP; Yearly")), Q("$ 25 per HP; Yearly"));
}

TEST(PaybackText, TextsAndColours) {
    struct Case {
        double years;
        const char* text;
        QColor colour;
    };
    const std::vector<Case> cases = {
        {0, "Immediately", kPaybackColour},   {2.35, "2.350 Years", kPaybackColour},
        {5, "5.000 Years", kPaybackColour},   {5.001, "> 5 Years", kPaybackColour},
        {kInf, "Never", kPaybackNeverColour},
    };
    for (const Case& c : cases) {
        const PaybackDisplay payback = PaybackText(c.years);
        EXPECT_EQ(payback.Text, Q(c.text)) << c.years;
        EXPECT_EQ(payback.Colour, c.colour) << c.years;
    }
    EXPECT_EQ(kPaybackNeverColour, QColor(Qt::red));
    EXPECT_EQ(kPaybackColour, QColor(Qt::blue));
}

TEST(EnergyScale, MegawattHoursOnlyWithAutomaticUnitsAndAboveAThousand) {
    struct Case {
        double deciding;
        double value;
        bool autoPowerUnit;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1000, 1000, true, "1,000 kWh"},       {1000.5, 1000.5, true, "1 MWh"},
        {1000.5, 400, true, "0 MWh"}, // the group follows its deciding value
        {1000.5, 1000.5, false, "1,001 kWh"},  {2500000, 2500000, false, "2,500,000 kWh"},
        {2500000, 2500000, true, "2,500 MWh"},
    };
    for (const Case& c : cases) {
        const UnitScale scale = EnergyScale(c.deciding, c.autoPowerUnit);
        EXPECT_EQ(EnergyText(c.value, scale, kEnglish), Q(c.expected)) << c.deciding << " " << c.value;
    }
}

TEST(WeightScale, TonsAboveTheBaseOfTheUnitSystem) {
    struct Case {
        double deciding;
        double value;
        bool metric;
        const char* label;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1500, 1500, false, "Lbs", "1,500.00 Lbs"}, {2000, 2000, false, "Lbs", "2,000.00 Lbs"},
        {2500, 2500, false, "Lbs", "1.25 Ton(s)"},  {2500, 500, false, "Lbs", "0.25 Ton(s)"},
        {1000, 1000, true, "Kg", "1,000.00 Kg"},    {1500, 1500, true, "Kg", "1.50 Ton(s)"},
    };
    for (const Case& c : cases) {
        const UnitScale scale = WeightScale(c.deciding, c.metric, Q(c.label), Q("Ton(s)"));
        EXPECT_EQ(WeightText(c.value, scale, kEnglish), Q(c.expected)) << c.deciding << " " << c.value;
    }
}

TEST(ResultsTexts, CurrencyAndHours) {
    EXPECT_EQ(CurrencyText(Q("$"), 6976.46, kEnglish), Q("$ 6,976"));
    EXPECT_EQ(CurrencyText(QString(QChar(0x20AC)), -3000, kGerman), QString(QChar(0x20AC)) + Q(" -3.000"));
    EXPECT_EQ(HoursText(8760, kEnglish), Q("8,760 Hrs"));
}

TEST(FormatGrouped, SeparatorsByTheMagnitudeBeforeRounding) {
    EXPECT_EQ(FormatGrouped(2, 1234567.891, kEnglish), Q("1,234,567.89"));
    EXPECT_EQ(FormatGrouped(0, -1234, kEnglish), Q("-1,234"));
    EXPECT_EQ(FormatGrouped(0, 999.6, kEnglish), Q("1000"));
    EXPECT_EQ(FormatGrouped(0, 1234567890123.0, kEnglish), Q("1234,567,890,123"));
    EXPECT_EQ(FormatGrouped(2, 1234.5, kGerman), Q("1.234.50"));
    EXPECT_EQ(FormatGroupedLocal(2, 1234.5, kGerman), Q("1.234,50"));
    EXPECT_EQ(FormatGroupedLocal(0, 1234.5, kGerman), Q("1.235"));
    EXPECT_EQ(FormatGroupedLocal(3, 0.705, kGerman), Q("0,705"));
    EXPECT_EQ(FormatGroupedText(Q("1.234,5"), 1, kGerman), Q("1.234,5"));
    EXPECT_EQ(FormatGroupedText(Q("abc"), 2, kEnglish), Q("0.00"));
    EXPECT_EQ(FormatFixed(8, 2, 3.14159), Q("    3.14"));
    EXPECT_EQ(FormatFixed(2, 2, -3.14159), Q("-3.14"));
}

TEST(BuildFileFilter, PatternOfTheNonEmptyExtensions) {
    EXPECT_EQ(BuildFileFilter(Q("Pictures"), {Q("jpg"), Q(""), Q("bmp")}),
              Q("Pictures (*.jpg;*.bmp)|*.jpg;*.bmp|"));
    EXPECT_EQ(BuildFileFilter(Q(""), {Q("pdf")}), Q("(*.pdf)|*.pdf|"));
    EXPECT_EQ(BuildFileFilter(Q("Nothing"), {Q(""), Q("")}), QString());
    EXPECT_EQ(BuildFileFilter(Q("Nothing"), {}), QString());
    EXPECT_EQ(ProjectOpenFilter(), Q("Energy Files (*.KRVLEProj)|*.KRVLEProj|"));
    EXPECT_EQ(ProjectSaveFilter(), Q("Korvale Energy File Files (*.KRVLEProj)|*.KRVLEProj|"));
}

TEST(ListItems, ItemsCarryTheSystemsCodes) {
    const CustomMethodTexts custom{Q("Bypass damper"), Q("Custom 2")};
    EXPECT_EQ(ItemTextOfData(ApplicationItems(), atCoolingTower), Q("Cooling Tower"));
    EXPECT_EQ(ItemTextOfData(FanFlowControlItems(custom), fcNone), Q("None (Across-the-Line)"));
    EXPECT_EQ(ItemTextOfData(FanFlowControlItems(custom), fcInletVaneOrValve), Q("Inlet Vane"));
    EXPECT_EQ(ItemTextOfData(FanFlowControlItems(custom), fcOutletDamper), Q("Outlet Damper"));
    EXPECT_EQ(ItemTextOfData(FanFlowControlItems(custom), fcCustom1), Q("Bypass damper"));
    EXPECT_EQ(ItemTextOfData(PumpFlowControlItems(custom), fcInletVaneOrValve), Q("Throttling Valve"));
    EXPECT_EQ(ItemTextOfData(PumpFlowControlItems(custom), fcCustom2), Q("Custom 2"));
    EXPECT_EQ(IndexOfItemData(PumpFlowControlItems(custom), fcOutletDamper), -1);
    EXPECT_EQ(ItemTextAt(VoltageClassItems(), 2), Q("480"));
    EXPECT_EQ(ItemTextAt(VoltageClassItems(), 3, Q("none")), Q("none"));
    EXPECT_EQ(ItemTextAt(DemandUnitItems(), 1), Q("KVA"));
    EXPECT_EQ(ItemTextOfData(IncentiveUnitItems({Q("$/HP"), Q("$/system")}), iuPerSystem), Q("$/system"));
    // An item may carry -1 (none), but -1 never finds it.
    EXPECT_EQ(IndexOfItemData({{Q("x"), -1}}, -1), -1);
}

} // namespace
