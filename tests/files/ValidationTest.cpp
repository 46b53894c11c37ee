#include "FileFixture.h"

namespace {

// Adds nothing to FileTest; it only gives these tests their own suite name.
class ProjectFileValidation : public FileTest {};

// One row of kCases. message is never null in the table, so its first character alone tells an
// accepted row from a refused one.
struct Case {
    const char* section; // the section of the line; nullptr: a key line of a system item
    // Placed directly after the header, so it is always the eighth line of the file read.
    const char* line;
    const char* message; // "" when the line is accepted
};

// Every file of the table: the unit sections on lines 1..6, the header on line 7, the case on line 8.
const Case kCases[] = {
    // Digit-led keys.
    {nullptr, "ATP=2", ""},
    {nullptr, "ATP=3", "APPLICATION TYPE ERROR: LINE 8."},
    {nullptr, "ATP=X", "APPLICATION TYPE ERROR: LINE 8."},
    {nullptr, "ATP=1x", "APPLICATION TYPE ERROR: LINE 8."},
    {nullptr, "FLW=4", ""},
    {nullptr, "FLW=5", "FLOW TYPE ERROR: LINE 8."},
    {nullptr, "MVL=7", ""},
    {nullptr, "MVL=8", "MOTOR VOLTAGE ERROR: LINE 8."},
    {nullptr, "CHU=1", ""},
    {nullptr, "CHU=2", "REBATE/CHARGE UNIT ERROR: LINE 8."},
    {nullptr, "CHU=X", "REBATE/CHARGE UNIT ERROR: LINE 8."},
    {nullptr, "CHU=10", "REBATE/CHARGE UNIT ERROR: LINE 8."},
    {nullptr, "BYR=1", ""},
    {nullptr, "BYR=2", "BYPASS REQUEST ERROR: LINE 8."},
    {nullptr, "ASD=0", ""},
    {nullptr, "ASD=X", "AUTO SEARCH DRIVE ERROR: LINE 8."},
    {nullptr, "ASC=1", ""},
    {nullptr, "ASC=X", "AUTO SEARCH CHANGED SELECTION ERROR: LINE 8."},
    // Reals from 0 up to their parameter's maximum; below 0 is as wrong as above it.
    {nullptr, "MHP=5000", ""},
    {nullptr, "MHP=5000.1", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP=0", ""}, // what a new system is written with
    {nullptr, "MHP=-0.1", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP=-3", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP=-5", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP=-1E300", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP=2E3", ""},
    {nullptr, "MHP=abc", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP=20kW", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP= 20", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHR=1000", ""},
    {nullptr, "MHR=1000.1", "MIN. HEAD REQUIREMENT ERROR: LINE 8."},
    {nullptr, "MHR=0", ""},
    {nullptr, "MHR=-0.1", "MIN. HEAD REQUIREMENT ERROR: LINE 8."},
    {nullptr, "MEF=100", ""},
    {nullptr, "MEF=100.1", "MOTOR EFFICIENCY ERROR: LINE 8."},
    {nullptr, "MEF=0", ""},
    {nullptr, "MEF=-1", "MOTOR EFFICIENCY ERROR: LINE 8."},
    {nullptr, "DME=100", ""},
    {nullptr, "DME=100.1", "DRIVE MOTOR EFFICIENCY ERROR: LINE 8."},
    {nullptr, "DME=0", ""},
    {nullptr, "DME=-1", "DRIVE MOTOR EFFICIENCY ERROR: LINE 8."},
    {nullptr, "MFL=2000", ""},
    {nullptr, "MFL=2000.1", "MOTOR FLA ERROR: LINE 8."},
    {nullptr, "MFL=-1", "MOTOR FLA ERROR: LINE 8."},
    {nullptr, "URT=10", ""},
    {nullptr, "URT=10.01", "UTILITY RATE ERROR: LINE 8."},
    {nullptr, "URT=-0.01", "UTILITY RATE ERROR: LINE 8."},
    {nullptr, "ART=10", ""},
    {nullptr, "ART=10.01", "ALTERNATIVE RATE ERROR: LINE 8."},
    {nullptr, "ART=-1", "ALTERNATIVE RATE ERROR: LINE 8."},
    {nullptr, "DCH=100", ""},
    {nullptr, "DCH=100.01", "DEMAND CHARGE ERROR: LINE 8."},
    {nullptr, "DCH=-1", "DEMAND CHARGE ERROR: LINE 8."},
    {nullptr, "DMR=100", ""},
    {nullptr, "DMR=100.01", "UTILITY INCENTIVE ERROR: LINE 8."},
    {nullptr, "DMR=-1", "UTILITY INCENTIVE ERROR: LINE 8."},
    {nullptr, "SPR=1000000", ""},
    {nullptr, "SPR=1000000.5", "DRIVE SELL PRICE ERROR: LINE 8."},
    {nullptr, "SPR=-1", "DRIVE SELL PRICE ERROR: LINE 8."},
    {nullptr, "INC=1000000", ""},
    {nullptr, "INC=1000001", "INSTALLATION COST ERROR: LINE 8."},
    {nullptr, "INC=-1", "INSTALLATION COST ERROR: LINE 8."},
    {nullptr, "URB=99999", ""},
    {nullptr, "URB=99999.1", "UTILITY REBATE ERROR: LINE 8."},
    {nullptr, "URB=-1", "UTILITY REBATE ERROR: LINE 8."},
    {nullptr, "UMR=9999", ""},
    {nullptr, "UMR=9999.1", "UTILITY MOTOR POWER REBATE ERROR: LINE 8."},
    {nullptr, "UMR=-1", "UTILITY MOTOR POWER REBATE ERROR: LINE 8."},
    // Whole numbers.
    {nullptr, "NSY=0", ""}, // a placeholder item, counted nowhere
    {nullptr, "NSY=-1", "NUMBER OF SYSTEMS ERROR: LINE 8."},
    {nullptr, "NSY=-99999999999999999999999", "NUMBER OF SYSTEMS ERROR: LINE 8."},
    {nullptr, "NSY=1", ""},
    {nullptr, "NSY=250", ""},
    {nullptr, "NSY=251", "NUMBER OF SYSTEMS ERROR: LINE 8."},
    {nullptr, "NSY=2.5", "NUMBER OF SYSTEMS ERROR: LINE 8."},
    {nullptr, "NSY=99999999999999999999999", "NUMBER OF SYSTEMS ERROR: LINE 8."},
    {nullptr, "HPD=0", "HOURS PER DAY ERROR: LINE 8."},
    {nullptr, "HPD=1", ""},
    {nullptr, "HPD=24", ""},
    {nullptr, "HPD=25", "HOURS PER DAY ERROR: LINE 8."},
    {nullptr, "HPD=", ""},
    {nullptr, "DPW=0", "DAYS PER WEEK ERROR: LINE 8."},
    {nullptr, "DPW=7", ""},
    {nullptr, "DPW=8", "DAYS PER WEEK ERROR: LINE 8."},
    {nullptr, "WPY=0", "WEEKS PER YEAR ERROR: LINE 8."},
    {nullptr, "WPY=52", ""},
    {nullptr, "WPY=53", "WEEKS PER YEAR ERROR: LINE 8."},
    {nullptr, "HPY=0", ""},
    {nullptr, "HPY=8760", ""},
    {nullptr, "HPY=8761", "HOURS PER YEAR ERROR: LINE 8."},
    {nullptr, "HPY=-1", "HOURS PER YEAR ERROR: LINE 8."},
    {nullptr, "HSL=1", ""},
    {nullptr, "HSL=2", "HOURS SELECTION ERROR: LINE 8."},
    {nullptr, "URI=0", ""},
    {nullptr, "URI=2", "UTILITY REBATE INTERVAL ERROR: LINE 8."},
    {nullptr, "UMI=1", ""},
    {nullptr, "UMI=2", "UTILITY MOTOR POWER REBATE INTERVAL ERROR: LINE 8."},
    {nullptr, "URP=1", ""},
    {nullptr, "URP=1.0", "UTILITY MOTOR POWER REBATE PER ERROR: LINE 8."},
    {nullptr, "URP=2", "UTILITY MOTOR POWER REBATE PER ERROR: LINE 8."},
    // Lists of ten.
    {nullptr, "PRS=1,0,1,0,1,0,1,0,1,0;", ""},
    {nullptr, "PRS=1,0,1,0,1,0,1,0,1,2;", "PEAK SELECTION ERROR: LINE 8."},
    {nullptr, "PRS=", "PEAK SELECTION ERROR: LINE 8."},
    {nullptr, "FTC=100,90,80,70,60,50,40,30,20,10;", ""},
    {nullptr, "FTC=100,90,80,70,60,50,40,30,20,10", "FLOW RATE ERROR: LINE 8."},
    {nullptr, "FTC=100,90,80,70,60,50,40,30,20,10,", ""},
    {nullptr, "FTC=100,90,80,70,60,50,40,30,20,10;99", ""},
    {nullptr, "FTC=100,90,80,70,60,50,40,30,20,10,5;", "FLOW RATE ERROR: LINE 8."},
    {nullptr, "FTC=101,90,80,70,60,50,40,30,20,10;", "FLOW RATE ERROR: LINE 8."},
    {nullptr, "FTC=100,,80,70,60,50,40,30,20,10;", "FLOW RATE ERROR: LINE 8."},
    {nullptr, "FTC=100,9 0,80,70,60,50,40,30,20,10;", "FLOW RATE ERROR: LINE 8."},
    {nullptr, "FTC=-5,90,80,70,60,50,40,30,20,10;", "FLOW RATE ERROR: LINE 8."},
    {nullptr, "DTC=10,10,10,10,10,10,10,10,10,11;", "DUTY CYCLE ERROR: LINE 8."},
    {nullptr, "DTC=10,10,10,10,10,10,10,10,10,10;", ""},
    {nullptr, "DTC=0,0,0,0,0,0,0,0,0,0;", ""},
    {nullptr, "DTC=101,0,0,0,0,0,0,0,0,0;", "DUTY CYCLE ERROR: LINE 8."},
    {nullptr, "FPL=,,,,,,,,,;", ""},
    {nullptr, "FPL=a,b;", "FLOW PERCENT LABEL ERROR: LINE 8."},
    {nullptr, "FPL=", "FLOW PERCENT LABEL ERROR: LINE 8."},
    {nullptr, "FPL=1,2,3,4,5,6,7,8,9,10,11;", "FLOW PERCENT LABEL ERROR: LINE 8."},
    // Texts, key matching.
    {nullptr, "APP=", ""},
    {nullptr, "CAT=", ""},
    {nullptr, "UNM=", ""},
    {nullptr, "mhp=abc", "MOTOR POWER ERROR: LINE 8."},
    {nullptr, "MHP =abc", ""},
    {nullptr, "XYZ=abc", ""},
    {nullptr, "  HPD=25  ", "HOURS PER DAY ERROR: LINE 8."},
    // Project sections with a check; a line of blanks is ignored.
    {"[CFP01]", "3", ""},
    {"[CFP01]", "3.001", "CFP RATIO ERROR: LINE 8."},
    {"[CFP01]", "abc", "CFP RATIO ERROR: LINE 8."},
    {"[CFP02]", "0", ""},
    {"[CFP02]", "-1", "CFP RATIO ERROR: LINE 8."},
    {"[CFP02]", "-1E300", "CFP RATIO ERROR: LINE 8."},
    {"[CFP03]", "   ", ""},
    {"[CFPC1]", "3.5", "CFP RATIO ERROR: LINE 8."},
    {"[PROJECT-TYPE]", "1", ""},
    {"[PROJECT-TYPE]", "01", ""},
    {"[PROJECT-TYPE]", "2", "PROJECT TYPE ERROR: LINE 8."},
    {"[PROJECT-TYPE]", "1.0", "PROJECT TYPE ERROR: LINE 8."},
    {"[PROJECT-TYPE]", "-1", "PROJECT TYPE ERROR: LINE 8."},
    {"[PROJECT-TYPE]", "x", "PROJECT TYPE ERROR: LINE 8."},
    {"[OUTLET DAMPER EFFICIENCY]", "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", ""},
    {"[OUTLET DAMPER EFFICIENCY]", "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1;",
     "OUTLET DAMPER EFFICIENCY ERROR: LINE 8."},
    {"[INLET VANE EFFICIENCY]", "1,,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", "INLET VANE EFFICIENCY ERROR: LINE 8."},
    {"[THROTTLING VALVE EFFICIENCY]", "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,", ""},
    {"[THROTTLING VALVE EFFICIENCY]", "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1,0",
     "THROTTLING VALVE EFFICIENCY ERROR: LINE 8."},
    {"[CUSTOM1 EFFICIENCY]", "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2", "CUSTOM1 EFFICIENCY ERROR: LINE 8."},
    {"[CUSTOM2 EFFICIENCY]", "1.2.3,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", ""},
    {"[CUSTOM2 EFFICIENCY]", "1 ,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", "CUSTOM2 EFFICIENCY ERROR: LINE 8."},
    {"[CUSTOM2 EFFICIENCY]", "1.01,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", "CUSTOM2 EFFICIENCY ERROR: LINE 8."},
    {"[INLET VANE EFFICIENCY]", "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,-0.1",
     "INLET VANE EFFICIENCY ERROR: LINE 8."},
    {"[CUSTOM2 EFFICIENCY]", "1E0,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", "CUSTOM2 EFFICIENCY ERROR: LINE 8."},
    {"[APPLICATION]", "Cooling Tower", ""},
    {"[APPLICATION]", "FANS", "APPLICATION TYPE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P001=A1-01=24;", ""},
    {"[DATA ENERGY SAVER]", "p071=a1-71=1;", ""},
    {"[DATA ENERGY SAVER]", "P071=A1-71=2;", "DATA ENERGY SAVER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P071=A1-71=1", "DATA ENERGY SAVER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P074=A1-74=1;", "DATA ENERGY SAVER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P000=A1-00=1;", "DATA ENERGY SAVER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P001=A1-01=2x;", "DATA ENERGY SAVER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P001=A1-01=;", "DATA ENERGY SAVER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "Q001=A1-01=24;", "DATA ENERGY SAVER ERROR: LINE 8."},
    // The older layout's values take the checks of their keys.
    {"[DATA ENERGY SAVER]", "P001=A1-01=25;", "HOURS PER DAY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P001=A1-01=0;", "HOURS PER DAY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P001=A1-01=65535;", "HOURS PER DAY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P001=A1-01=-;", "HOURS PER DAY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P002=A1-02=7;", ""},
    {"[DATA ENERGY SAVER]", "P002=A1-02=8;", "DAYS PER WEEK ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P003=A1-03=52;", ""},
    {"[DATA ENERGY SAVER]", "P003=A1-03=65535;", "WEEKS PER YEAR ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P004=A1-04=0.12;", ""},
    {"[DATA ENERGY SAVER]", "P004=A1-04=10.01;", "UTILITY RATE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P004=A1-04=-1;", "UTILITY RATE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P005=A1-05=5000;", ""},
    {"[DATA ENERGY SAVER]", "P005=A1-05=1.2.3;", "MOTOR POWER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P006=A1-06=94.5;", ""},
    {"[DATA ENERGY SAVER]", "P006=A1-06=0;", "MOTOR EFFICIENCY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P006=A1-06=49.9;", "MOTOR EFFICIENCY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P005=A1-05=0.2;", ""},
    {"[DATA ENERGY SAVER]", "P005=A1-05=0.1;", "MOTOR POWER ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P007=A1-07=96.5;", ""},
    {"[DATA ENERGY SAVER]", "P007=A1-07=0;", "DRIVE EFFICIENCY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P020=A1-20=100.1;", "DRIVE EFFICIENCY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P008=A1-08=9999;", ""},
    {"[DATA ENERGY SAVER]", "P008=A1-08=9999.1;", "UTILITY MOTOR POWER REBATE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P009=A1-09=-1;", "DRIVE SELL PRICE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P010=A1-10=100;", ""},
    {"[DATA ENERGY SAVER]", "P010=A1-10=65535;", "DUTY CYCLE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P012=A1-12=1.5;", "DUTY CYCLE ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P021=A1-21=1;", ""},
    {"[DATA ENERGY SAVER]", "P021=A1-21=1.5;", "OUTLET DAMPER EFFICIENCY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P070=A1-70=-1;", "CUSTOM2 EFFICIENCY ERROR: LINE 8."},
    {"[DATA ENERGY SAVER]", "P073=A1-73=1;", ""},
    {"[DATA ENERGY SAVER]", "P073=A1-73=2;", "UTILITY MOTOR POWER REBATE INTERVAL ERROR: LINE 8."},
    // Drive efficiency within its parameter's range.
    {"[DRIVE EFFICIENCY]", "97.0", ""},
    {"[DRIVE EFFICIENCY]", "50", ""},
    {"[DRIVE EFFICIENCY]", "49.9", "DRIVE EFFICIENCY ERROR: LINE 8."},
    {"[DRIVE EFFICIENCY]", "1E38", "DRIVE EFFICIENCY ERROR: LINE 8."},
    {"[DRIVE EFFICIENCY]", "-97", "DRIVE EFFICIENCY ERROR: LINE 8."},
    {"[DRIVE EFFICIENCY]", "abc", "DRIVE EFFICIENCY ERROR: LINE 8."},
    // Project sections without a check ignore what they do not take.
    {"[CURRENCY MODE]", "5", ""},
    {"[POWER]", "MW", ""},
    {"[INCENTIVE]", "abc", ""},
    {"[CARBON FOOTPRINT WEIGHT]", "abc", ""},
};

TEST_F(ProjectFileValidation, EachRuleAtItsBoundaryInBothModes) {
    for (const Case& c : kCases) {
        // Labels any failure with the header and the line, so the failing row of the table can be
        // found; a null section is shown as the system item start header.
        SCOPED_TRACE(std::string(c.section ? c.section : "[SYSTEM ITEM START]") + " " + c.line);
        QStringList lines = Units();
        // A null section means the line is a key of a system item, so the item start header opens
        // it.
        lines << (c.section ? c.section : "[SYSTEM ITEM START]") << c.line;
        if (!c.section) lines << "[SYSTEM ITEM END]";
        // Both modes must give the same verdict: a line refused while only checking must also be
        // refused while loading, and the other way round.
        for (ReadMode mode : {ReadMode::CheckOnly, ReadMode::Load}) {
            // Without this reset, boxes from the previous mode or row would be counted below.
            messages.Reset();
            const ReadResult r = Read(lines, mode);
            if (*c.message == '\0') {
                EXPECT_TRUE(r.ok);
                // On failure, streams the text of the last box, so the rule that fired is shown.
                EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
            } else {
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.failure, ReadFailure::ContentError);
                EXPECT_EQ(r.line, 8);
                // ASSERT rather than EXPECT because [0] is read next; if it fails, it ends the
                // whole test, including the rows not yet run.
                ASSERT_EQ(messages.Messages().size(), 1u);
                EXPECT_EQ(messages.Messages()[0].text.toStdString(), c.message);
                EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
                EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::Ok);
            }
        }
    }
}

// Per the existing note, WriterKeys() gives 34 counting keys, and two more APP lines bring the
// item to 36, the most it accepts. A 37th counting key is refused only when the item ends, not on
// the line that adds it.
TEST_F(ProjectFileValidation, MoreThan36AcceptedKeysFailAtTheItemEnd) {
    // ASD and ASC are checked but not counted: 34 counting keys in the writer's item.
    const QStringList two{"APP=a", "APP=b"};
    // The trailing ASD, ASC and second ASD lines are checked but not counted, so the item stays at
    // 36 keys and is accepted. A repeated key is counted again rather than merged.
    EXPECT_TRUE(Read(Units() + Item(WriterKeys() + two + QStringList{"ASD=1", "ASC=1", "ASD=0"})).ok);
    // The later of the two APP lines wins and gives the system its name.
    EXPECT_EQ(session->Project.System(1)->SystemName(), "b");
    EXPECT_TRUE(messages.Messages().empty());

    // "APP=c" makes 37 counting keys.
    const QStringList lines = Units() + Item(WriterKeys() + two + QStringList{"APP=c"});
    const ReadResult r = Read(lines);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The error names the item's closing line, the last line of the file, so its 1-based number
    // equals lines.size().
    EXPECT_EQ(messages.LastText(), QStringLiteral("ITEM INFORMATION ERROR: LINE %1.").arg(lines.size()));
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
    // Ignored lines and empty values do not count.
    EXPECT_TRUE(Read(Units() + Item(WriterKeys() + two + QStringList{"HPD=", "XYZ=1", ""})).ok);
}

// In the older [DATA ENERGY SAVER] layout, each value is checked by the rule of the key it maps
// to, including numbers far too large for their field. A refused file leaves the project with no
// systems.
TEST_F(ProjectFileValidation, HugeValuesOfTheOlderLayoutAreRefused) {
    const QStringList head{"[CURRENCY MODE]", "1", "[POWER]", "HP", "[DATA ENERGY SAVER]"};
    // A 300-digit number, around 1E300, which no limit in the table comes near.
    const QString digits(300, QLatin1Char('9'));
    struct OlderCase {
        QStringList lines;
        const char* message;
    };
    const OlderCase cases[] = {
        {{"P005=A1-05=" + digits + ";"}, "MOTOR POWER ERROR: LINE 6."},
        {{"P004=A1-04=" + digits + ";"}, "UTILITY RATE ERROR: LINE 6."},
        {{"P001=A1-01=24;", "P002=A1-02=7;", "P003=A1-03=65535;"}, "WEEKS PER YEAR ERROR: LINE 8."},
        // The duty points are summed when the last one arrives.
        {{"P010=A1-10=50;", "P011=A1-11=50;", "P012=A1-12=0;", "P013=A1-13=0;", "P014=A1-14=0;",
          "P015=A1-15=0;", "P016=A1-16=0;", "P017=A1-17=0;", "P018=A1-18=0;", "P019=A1-19=1;"},
         "DUTY CYCLE ERROR: LINE 15."},
    };
    for (const OlderCase& c : cases) {
        SCOPED_TRACE(c.message);
        messages.Reset();
        // Read is called without a mode, so the fixture's default mode is used.
        const ReadResult r = Read(head + c.lines);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(messages.LastText().toStdString(), c.message);
        // Nothing of the refused file reaches the project.
        EXPECT_EQ(session->Project.SystemCount(), 0);
    }
}

// A file that ends inside an item is reported as ItemNotClosed, not ContentError. Its box is a
// Confirmation with only an Ok button, and the text names no line.
TEST_F(ProjectFileValidation, AnItemNotClosedIsAskedAsAQuestion) {
    const ReadResult r = Read(Units() + QStringList{"[SYSTEM ITEM START]", "APP=Open"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, ReadFailure::ItemNotClosed);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.LastText(), QStringLiteral("ITEM NOT CLOSED ERROR !"));
}

TEST_F(ProjectFileValidation, OnlyTheFirstErrorIsReportedAndNothingAfterItIsRead) {
    const QStringList lines =
        Units() + QStringList{"[PROJECT-TYPE]", "7", "[SYSTEM ITEM START]", "HPD=0", "[CONTACT]", "Somebody"};
    const ReadResult r = Read(lines);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.LastText(), QStringLiteral("PROJECT TYPE ERROR: LINE 8."));
    EXPECT_TRUE(session->LoadedProjectInfo.Contact.isEmpty());
}

TEST_F(ProjectFileValidation, TheLastLineIsCheckedWithOrWithoutItsLineEnd) {
    QByteArray bytes = Bytes(Units() + QStringList{"[CFP01]"}) + "9";
    // Reads the raw bytes directly rather than through the Read helper, so the ending of the last
    // line is under the test's control.
    ReadResult r = ReadProjectData(*session, bytes, ReadMode::CheckOnly);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(messages.LastText(), QStringLiteral("CFP RATIO ERROR: LINE 8."));
    messages.Reset();
    // The same file with a closing CRLF must give the same error, so an unterminated last line is
    // neither dropped nor treated differently.
    r = ReadProjectData(*session, bytes + "\r\n", ReadMode::CheckOnly);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(messages.LastText(), QStringLiteral("CFP RATIO ERROR: LINE 8."));
}

TEST_F(ProjectFileValidation, TheLinePartIsCutToTenCharacters) {
    // Lines before the first header belong to no section.
    QStringList lines;
    // 123447 blank lines, plus six unit lines, the header and the HPD line, make the 123455
    // asserted below.
    for (int i = 0; i < 123455 - 8; ++i) lines << QString();
    lines << Units() << "[SYSTEM ITEM START]"
          << "HPD=25";
    ASSERT_EQ(lines.size(), 123455);
    // The result is not checked; only the message text matters here.
    Read(lines);
    EXPECT_EQ(messages.LastText(), QStringLiteral("HOURS PER DAY ERROR: LINE 12345."));
    messages.Reset();
    // One more blank line moves the refused line to 123456, yet the text still reads 12345. The
    // number is cut, not rounded, and the earlier match was no coincidence.
    lines.insert(0, QString());
    Read(lines);
    EXPECT_EQ(messages.LastText(), QStringLiteral("HOURS PER DAY ERROR: LINE 12345."));
    // Compares the first box's length as well, since LastText only shows the last box.
    EXPECT_EQ(messages.Messages()[0].text.size(), QStringLiteral("HOURS PER DAY ERROR: LINE 12345.").size());
}

// A header matches regardless of case and of blanks or tabs around it. A blank inside the brackets
// or an extra letter makes the line an ordinary value line.
TEST_F(ProjectFileValidation, HeadersMatchWithoutCaseAndOuterBlanksOnly) {
    struct HeaderCase {
        const char* line;
        bool header;
    };
    const HeaderCase cases[] = {
        {"[POWER]", true},   {"  [power]  ", true}, {"[Power]", true},   {"\t[POWER]", true},
        {"[POWER ]", false}, {"[ POWER]", false},   {"[POWERS]", false}, {"POWER", false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh session per case, so MetricPower set by an earlier case cannot make a later one
        // pass.
        session = NewSession(store);
        // The read succeeds exactly when the case line is taken as a header; "KW" is then its
        // value.
        ASSERT_TRUE(Read({"[CURRENCY MODE]", "1", "[DIMENSION MODE]", "0", "[PROJECT]", c.line, "KW"},
                         ReadMode::CheckOnly)
                        .ok == c.header);
        // MetricPower turns on only when "KW" arrives under a recognised [POWER] header.
        EXPECT_EQ(session->Project.MetricPower(), c.header);
        // Not a header: the line and then "KW" are project name lines, the later one wins.
        EXPECT_EQ(session->LoadedProjectInfo.ProjectName, c.header ? QString() : QStringLiteral("KW"));
    }
}

} // namespace
