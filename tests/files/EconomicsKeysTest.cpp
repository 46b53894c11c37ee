// The project's life-cycle values in the system items: written after the item's own keys, read
// back, outside the count of 36 keys, refused with an error when out of range.
#include "FileFixture.h"

#include "files/ProjectFileEconomics.h"

#include <QFile>

namespace {

class EconomicsKeys : public FileTest {
protected:
    static QStringList Head() { return Units() + QStringList{"[PROJECT-TYPE]", "1"}; }

    static Economics::Settings Own() {
        Economics::Settings s;
        s.PeriodYears = 25;
        s.DiscountRate = 0.0725;
        s.Escalation = -0.015;
        s.MaintenanceChange = -120.5;
        s.Basis = Economics::RateBasis::Nominal;
        return s;
    }

    QByteArray WrittenBytes(const QString& name) {
        EXPECT_TRUE(WriteProjectFile(*session, Path(name)));
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    void TwoSystems() {
        session->ProjectType = 1;
        session->Project.SetSystemCount(2);
        for (int k = 1; k <= 2; ++k) {
            EnergySystem& s = *session->Project.System(k);
            s.SetSystemName("Fan " + std::to_string(k));
            s.SetMotorHp(20);
            s.SetHoursPerDay(24);
            s.SetDaysPerWeek(7);
            s.SetWeeksPerYear(52);
        }
    }
};

TEST_F(EconomicsKeys, EveryItemCarriesTheProjectsValuesAndTheyReadBack) {
    TwoSystems();
    session->Economics.Project = Own();
    const QString text = QString::fromLatin1(WrittenBytes(QStringLiteral("own.KRVLEProj")));
    const QString keys =
        QStringLiteral("FPL=,,,,,,,,,;\r\nLCP=25\r\nLCD=7.25\r\nLCE=-1.5\r\nLCM=-120.5\r\nLCB=1\r\n"
                       "[SYSTEM ITEM END]");
    EXPECT_EQ(text.count(keys), 2) << text.toStdString();

    MemorySettingsStore* otherStore = nullptr;
    std::unique_ptr<Session> other = NewSession(otherStore);
    other->Economics.Program.PeriodYears = 10; // Program Setup's own values do not mix in
    const ReadResult r = ReadProjectFile(*other, Path(QStringLiteral("own.KRVLEProj")), ReadMode::Load);
    ASSERT_TRUE(r.ok) << ReadFailureReason(r).toStdString();
    ASSERT_TRUE(other->Economics.Project);
    EXPECT_EQ(*other->Economics.Project, Own());
    EXPECT_EQ(other->Economics.Program.PeriodYears, 10);
}

TEST_F(EconomicsKeys, AProjectWithoutOwnValuesIsWrittenAsBefore) {
    TwoSystems();
    const QByteArray before = WrittenBytes(QStringLiteral("plain.KRVLEProj"));
    EXPECT_FALSE(before.contains("LCP="));
    // A file without the keys follows Program Setup, whatever the project before it had.
    session->Economics.Project = Own();
    ASSERT_TRUE(ReadProjectFile(*session, Path(QStringLiteral("plain.KRVLEProj")), ReadMode::Load).ok);
    EXPECT_FALSE(session->Economics.Project);
    EXPECT_EQ(WrittenBytes(QStringLiteral("again.KRVLEProj")), before);
}

// Today's reader counts at most 36 accepted keys per item; the five are not among them, so an item
// with all 36 keys and the five more still reads. A check pass leaves the project's values alone.
TEST_F(EconomicsKeys, TheyAreNotCountedAmongTheItemsKeys) {
    QStringList keys = WriterKeys();
    keys << "BYR=0"
         << "CAT=X"; // 36 counted
    keys << "LCP=20"
         << "lcd=4"
         << "LCE=3"
         << "LCM=0"
         << "LCB=0";
    ASSERT_TRUE(Read(Head() + Item(keys), ReadMode::CheckOnly).ok) << messages.LastText().toStdString();
    EXPECT_FALSE(session->Economics.Project);
    ASSERT_TRUE(Read(Head() + Item(keys)).ok) << messages.LastText().toStdString();
    ASSERT_TRUE(session->Economics.Project);
    EXPECT_EQ(session->Economics.Project->PeriodYears, 20);
    EXPECT_DOUBLE_EQ(session->Economics.Project->DiscountRate, 0.04);
    // One key more of the item's own is still refused.
    keys << "BYR=1";
    EXPECT_FALSE(Read(Head() + Item(keys), ReadMode::CheckOnly).ok);
}

TEST_F(EconomicsKeys, MissingKeysTakeProgramSetupsValues) {
    session->Economics.Program = Own();
    ASSERT_TRUE(Read(Head() + Item(WriterKeys() + QStringList{"LCD=6", "LCP =3"})).ok);
    Economics::Settings expected = Own();
    expected.DiscountRate = 0.06; // "LCP =3" is no key line
    ASSERT_TRUE(session->Economics.Project);
    EXPECT_EQ(*session->Economics.Project, expected);
}

TEST_F(EconomicsKeys, AValueOutOfRangeIsAContentError) {
    const QStringList bad{"LCP=0",    "LCP=31",  "LCP=1.5", "LCD=-0.5",       "LCD=100.1", "LCD=",
                          "LCE=-100", "LCE=5e1", "LCM=abc", "LCM=2000000000", "LCB=2",     "LCB=real"};
    for (const QString& line : bad) {
        messages.Reset();
        const QStringList lines = Head() + Item(WriterKeys() + QStringList{line});
        const ReadResult r = Read(lines, ReadMode::CheckOnly);
        EXPECT_FALSE(r.ok) << line.toStdString();
        EXPECT_EQ(r.line, lines.size() - 1) << line.toStdString();
        EXPECT_EQ(messages.LastText(), QStringLiteral("ECONOMICS ERROR: LINE %1.").arg(lines.size() - 1))
            << line.toStdString();
    }
    for (const char* line : {"LCP=1", "LCP=30", "LCD=0", "LCD=100", "LCE=-99", "LCM=-5.25", "LCB=1"})
        EXPECT_TRUE(
            Read(Head() + Item(WriterKeys() + QStringList{QString::fromLatin1(line)}), ReadMode::CheckOnly)
                .ok)
            << line;
}

} // namespace
