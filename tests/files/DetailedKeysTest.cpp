#include "FileFixture.h"
#include "support/WorkedExample.h"

#include "files/DetailedKeys.h"
#include "files/ProjectFileKeys.h"

#include <QFile>

namespace {

using ProjectFile::DetailedKeyLines;
using ProjectFile::KeyOfLine;

class DetailedKeys : public FileTest {};

TEST_F(DetailedKeys, RoundTripAndOnlyWhenSet) {
    session->ProjectType = 1;
    MakeWorkedExampleFan(*session->Project.System(1));
    session->Project.SetSystemCount(2);
    MakeWorkedExampleFan(*session->Project.System(2));
    session->Project.System(2)->SetAppType(1);
    session->Project.System(2)->SetDetailed({120.5f, 0, 0, 35});
    const QString path = Path(QStringLiteral("detailed.KRVLEProj"));
    ASSERT_TRUE(WriteProjectFile(*session, path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Only the system with a detailed input carries the keys, after its 36, before its end.
    EXPECT_EQ(bytes.count("DHD="), 1);
    EXPECT_TRUE(
        bytes.contains("FPL=,,,,,,,,,;\r\nDHD=120.5\r\nFMP=0.0\r\nFDP=0.0\r\nMSP=35.0\r\n[SYSTEM ITEM END]"));

    MemorySettingsStore* otherStore = nullptr;
    std::unique_ptr<Session> other = NewSession(otherStore);
    ASSERT_TRUE(ReadProjectFile(*other, path, ReadMode::Load).ok);
    EXPECT_TRUE(other->Project.System(1)->Detailed().Empty());
    EXPECT_EQ(other->Project.System(2)->Detailed(), (Energy::DetailedInputs{120.5f, 0, 0, 35}));
}

// Today's reading rules know 36 keys; the detailed ones are none of them, so an older reader passes
// over their lines, and they do not count towards an item's 36.
TEST_F(DetailedKeys, TodaysRulesPassOverThemAndTheyDoNotCount) {
    for (const char* line : {"DHD=100.0", "FMP=2.0", "FDP=5.0", "MSP=30.0"})
        EXPECT_FALSE(KeyOfLine(QString::fromLatin1(line))) << line;
    // 34 counting keys plus two more make 36; four detailed keys on top still read.
    const QStringList two{"APP=a", "APP=b"};
    const QStringList detailed{"DHD=100.0", "FMP=2.0", "FDP=5.0", "MSP=30.0"};
    ASSERT_TRUE(Read(Units() + Item(WriterKeys() + two + detailed)).ok);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(session->Project.System(1)->Detailed(), (Energy::DetailedInputs{100, 2, 5, 30}));
}

TEST_F(DetailedKeys, BadValuesAreRefusedWithTheirLine) {
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"MSP=100", true}, {"MSP=", true},        {"DHD=1000.0", true}, {"MSP=100.5", false},
        {"MSP=-1", false}, {"DHD=1000.1", false}, {"FDP=abc", false},   {"FMP= 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        messages.Reset();
        const QStringList lines = Units() + Item(WriterKeys() + QStringList{QString::fromLatin1(c.line)});
        const ReadResult r = Read(lines);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(messages.LastText(),
                      QStringLiteral("DETAILED ESTIMATE ERROR: LINE %1.").arg(lines.size() - 1));
        }
    }
}

TEST(DetailedKeyLines, NoneWithoutAnInput) {
    EnergySystem s;
    EXPECT_TRUE(DetailedKeyLines(s).isEmpty());
    s.SetDetailed({0, 0, 0, 20});
    EXPECT_EQ(DetailedKeyLines(s), (QStringList{"DHD=0.0", "FMP=0.0", "FDP=0.0", "MSP=20.0"}));
}

} // namespace
