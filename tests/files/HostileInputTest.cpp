// Files as an attacker would write them, opened as the desktop's Open does: each one ends with the
// field's own error or with a project whose texts fit their edits and whose results are numbers.
#include "FileFixture.h"

#include "files/ProjectFileChecks.h"
#include "files/ProjectFileFormat.h"
#include "files/ProjectFileOpen.h"
#include "support/EveryResult.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The index of the first line that starts with `prefix`; -1 when none does.
int LineOf(const QStringList& lines, const QString& prefix) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix)) return i;
    return -1;
}

// In characters, as the edits count: the engine keeps texts as UTF-8.
qsizetype Length(const std::string& text) {
    return QString::fromStdString(text).size();
}

class HostileInput : public FileTest {
protected:
    static QStringList Current() { return Units() + QStringList{"[PROJECT-TYPE]", "0"} + Item(WriterKeys()); }

    static QStringList Older() {
        QFile f(DataFile("older_single_system.KRVLEProj"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QByteArray& line : f.readAll().split('\n'))
            lines << ProjectFile::DecodeCp1252(line.endsWith('\r') ? line.chopped(1) : line);
        return lines;
    }

    // Opens the lines from a file; on success also checks what the project holds.
    OpenResult Open(const QStringList& lines) {
        session = NewSession(store);
        messages.Reset();
        const QString path = Path(QStringLiteral("hostile.KRVLEProj"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes(lines));
        f.close();
        const OpenResult r = OpenProject(*session, path);
        if (r.ok) ExpectSaneProject();
        return r;
    }

    void ExpectSaneProject() {
        ProjectAnalysis& project = session->Project;
        for (int k = 1; k <= project.SystemCount(); ++k) {
            const SystemAnalysis& s = *project.System(k);
            EXPECT_LE(Length(s.SystemName()), ProjectFile::kSystemNameLength);
            EXPECT_LE(Length(s.CatalogNumber()), ProjectFile::kCatalogNumberLength);
            EXPECT_LE(Length(s.UtilityName()), ProjectFile::kUtilityNameLength);
            for (int j = 1; j <= Energy::kPoints; ++j)
                EXPECT_LE(Length(s.PointLabel(j)), ProjectFile::kPointLabelLength);
        }
        EXPECT_LE(session->LoadedProjectInfo.UtilityName.size(), ProjectFile::kUtilityNameLength);
        int insane = 0;
        ForEveryResult(project, [&](const char* name, double v) {
            if (!SaneResult(name, v) && insane++ == 0) ADD_FAILURE() << name << " = " << v;
        });
    }
};

struct NumberField {
    const char* prefix; // the line up to the value
    const char* suffix; // after the value: the rest of a list, or the ";" of a parameter line
    const char* error;
};

const NumberField kCurrentFields[] = {
    {"ATP=", "", "APPLICATION TYPE ERROR"},
    {"MHR=", "", "MIN. HEAD REQUIREMENT ERROR"},
    {"FLW=", "", "FLOW TYPE ERROR"},
    {"MHP=", "", "MOTOR POWER ERROR"},
    {"MEF=", "", "MOTOR EFFICIENCY ERROR"},
    {"MVL=", "", "MOTOR VOLTAGE ERROR"},
    {"MFL=", "", "MOTOR FLA ERROR"},
    {"URT=", "", "UTILITY RATE ERROR"},
    {"ART=", "", "ALTERNATIVE RATE ERROR"},
    {"DCH=", "", "DEMAND CHARGE ERROR"},
    {"DMR=", "", "UTILITY INCENTIVE ERROR"},
    {"CHU=", "", "REBATE/CHARGE UNIT ERROR"},
    {"BYR=", "", "BYPASS REQUEST ERROR"},
    {"SPR=", "", "DRIVE SELL PRICE ERROR"},
    {"NSY=", "", "NUMBER OF SYSTEMS ERROR"},
    {"INC=", "", "INSTALLATION COST ERROR"},
    {"URB=", "", "UTILITY REBATE ERROR"},
    {"ASD=", "", "AUTO SEARCH DRIVE ERROR"},
    {"ASC=", "", "AUTO SEARCH CHANGED SELECTION ERROR"},
    {"PRS=", ",0,0,0,0,0,0,0,0,0;", "PEAK SELECTION ERROR"},
    {"FTC=", ",90,80,70,60,50,40,30,20,10;", "FLOW RATE ERROR"},
    {"DTC=", ",2,9,17,24,17,13,11,6,0;", "DUTY CYCLE ERROR"},
    {"HPD=", "", "HOURS PER DAY ERROR"},
    {"DPW=", "", "DAYS PER WEEK ERROR"},
    {"WPY=", "", "WEEKS PER YEAR ERROR"},
    {"HSL=", "", "HOURS SELECTION ERROR"},
    {"HPY=", "", "HOURS PER YEAR ERROR"},
    {"URI=", "", "UTILITY REBATE INTERVAL ERROR"},
    {"UMR=", "", "UTILITY MOTOR POWER REBATE ERROR"},
    {"DME=", "", "DRIVE MOTOR EFFICIENCY ERROR"},
    {"UMI=", "", "UTILITY MOTOR POWER REBATE INTERVAL ERROR"},
    {"URP=", "", "UTILITY MOTOR POWER REBATE PER ERROR"},
};

// Parameter lines hold "-", "." and digits only: anything else is the section's own error.
const NumberField kOlderFields[] = {
    {"P001=A1-01=", ";", "HOURS PER DAY ERROR"},
    {"P002=A1-02=", ";", "DAYS PER WEEK ERROR"},
    {"P003=A1-03=", ";", "WEEKS PER YEAR ERROR"},
    {"P004=A1-04=", ";", "UTILITY RATE ERROR"},
    {"P005=A1-05=", ";", "MOTOR POWER ERROR"},
    {"P006=A1-06=", ";", "MOTOR EFFICIENCY ERROR"},
    {"P007=A1-07=", ";", "DRIVE EFFICIENCY ERROR"},
    {"P008=A1-08=", ";", "UTILITY MOTOR POWER REBATE ERROR"},
    {"P009=A1-09=", ";", "DRIVE SELL PRICE ERROR"},
    {"P010=A1-10=", ";", "DUTY CYCLE ERROR"},
    {"P019=A1-19=", ";", "DUTY CYCLE ERROR"},
    {"P042=A1-42=", ";", "THROTTLING VALVE EFFICIENCY ERROR"},
    {"P073=A1-73=", ";", "UTILITY MOTOR POWER REBATE INTERVAL ERROR"},
};

// Project sections with a number: the value is the line after the header.
const NumberField kSectionFields[] = {
    {"[CFP01]", "", "CFP RATIO ERROR"},
    {"[DRIVE EFFICIENCY]", "", "DRIVE EFFICIENCY ERROR"},
    {"[PROJECT-TYPE]", "", "PROJECT TYPE ERROR"},
    {"[OUTLET DAMPER EFFICIENCY]", ",0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1", "OUTLET DAMPER EFFICIENCY ERROR"},
};

const QString kHuge = QLatin1Char('1') + QString(300, QLatin1Char('0'));
const QString kLongDigits = QString(100000, QLatin1Char('9'));
const QString kWithinSomeRanges = QStringLiteral("65535");

TEST_F(HostileInput, EveryNumberOutOfRangeIsItsFieldsError) {
    const std::vector<QString> anyLayout{kHuge,   kLongDigits, "-5",         "-" + kHuge,
                                         "65535", "-65536",    "99999999999"};
    std::vector<QString> withLetters = anyLayout;
    for (const char* v : {"1E300", "-1E300", "NaN", "nan", "INF", "-inf", "Infinity", "0x10", "1E", ""})
        withLetters.emplace_back(QString::fromLatin1(v));

    struct Layout {
        const char* name;
        QStringList lines;
        const NumberField* begin;
        const NumberField* end;
        const std::vector<QString>& values;
    };
    const Layout layouts[] = {
        {"current", Current(), std::begin(kCurrentFields), std::end(kCurrentFields), withLetters},
        {"older", Older(), std::begin(kOlderFields), std::end(kOlderFields), anyLayout},
    };
    for (const Layout& layout : layouts) {
        for (const NumberField* f = layout.begin; f != layout.end; ++f) {
            const int at = LineOf(layout.lines, QString::fromLatin1(f->prefix));
            ASSERT_GE(at, 0) << f->prefix;
            for (const QString& value : layout.values) {
                // An empty value of a single key is as if the line were not there.
                if (value.isEmpty() && !*f->suffix) continue;
                SCOPED_TRACE(std::string(layout.name) + " " + f->prefix + value.left(20).toStdString());
                QStringList lines = layout.lines;
                lines[at] = QString::fromLatin1(f->prefix) + value + QString::fromLatin1(f->suffix);
                const OpenResult r = Open(lines);
                // Within the range of a price or a rebate: it opens, and Open checked the results.
                if (r.ok && value == kWithinSomeRanges) continue;
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.message.toStdString(),
                          ProjectFile::ContentErrorMessage(f->error, at + 1).toStdString());
            }
        }
    }
    for (const NumberField& f : kSectionFields) {
        for (const QString& value : withLetters) {
            if (value.isEmpty()) continue; // as if the line were not there
            SCOPED_TRACE(std::string(f.prefix) + " " + value.left(20).toStdString());
            const QStringList lines = Current() << f.prefix << value + QString::fromLatin1(f.suffix);
            const OpenResult r = Open(lines);
            // A curve point that is no number reads as 0, as it always did.
            if (r.ok) continue;
            EXPECT_EQ(r.message.toStdString(),
                      ProjectFile::ContentErrorMessage(f.error, int(lines.size())).toStdString());
        }
    }
}

TEST_F(HostileInput, EveryNumberAtTheEndsOfItsRangeGivesNumbers) {
    // Each key at its least and at its greatest value; the file must open and calculate.
    const QStringList least{"MHR=0",
                            "MHP=0.2",
                            "MEF=50",
                            "MFL=0",
                            "URT=0",
                            "ART=0",
                            "DCH=0",
                            "DMR=0",
                            "SPR=0",
                            "NSY=1",
                            "INC=0",
                            "URB=0",
                            "UMR=0",
                            "DME=0",
                            "HPD=1",
                            "DPW=1",
                            "WPY=1",
                            "HSL=1",
                            "HPY=0",
                            "FTC=0,0,0,0,0,0,0,0,0,0;",
                            "DTC=0,0,0,0,0,0,0,0,0,0;"};
    const QStringList most{"MHR=1000",
                           "MHP=5000",
                           "MEF=100",
                           "MFL=2000",
                           "URT=10",
                           "ART=10",
                           "DCH=100",
                           "DMR=100",
                           "SPR=1000000",
                           "NSY=250",
                           "INC=1000000",
                           "URB=99999",
                           "UMR=9999",
                           "DME=100",
                           "HPD=24",
                           "DPW=7",
                           "WPY=52",
                           "HSL=0",
                           "FTC=100,100,100,100,100,100,100,100,100,100;",
                           "DTC=100,0,0,0,0,0,0,0,0,0;",
                           "PRS=1,1,1,1,1,1,1,1,1,1;",
                           "CHU=1",
                           "URI=1",
                           "UMI=0",
                           "URP=1"};
    for (int app = 0; app <= 2; ++app) {
        for (int flow = 0; flow <= 4; ++flow) {
            for (const QStringList* ends : {&least, &most}) {
                SCOPED_TRACE(std::to_string(app) + "/" + std::to_string(flow) +
                             (ends == &least ? " least" : " most"));
                QStringList keys = WriterKeys();
                for (const QString& key : *ends + QStringList{QStringLiteral("ATP=%1").arg(app),
                                                              QStringLiteral("FLW=%1").arg(flow)})
                    keys[LineOf(keys, key.left(4))] = key;
                const OpenResult r = Open(
                    Units() + QStringList{"[PROJECT-TYPE]", "1", "[CFP01]", "3", "[DRIVE EFFICIENCY]", "50"} +
                    Item(keys) + Item(keys));
                EXPECT_TRUE(r.ok) << r.message.toStdString();
            }
        }
    }
}

TEST_F(HostileInput, LongTextsInEveryTextFieldAreCut) {
    // Far longer than every edit, and ten of them still make a line the reader takes.
    const QString mb(64 << 10, QLatin1Char('x'));
    const QString labels = QStringList(10, mb).join(QLatin1Char(',')) + QLatin1Char(';');
    QStringList lines = Units() + QStringList{"[PROJECT-TYPE]", "0"};
    for (const char* section :
         {"[PROJECT]", "[CONTACT]", "[COMPANY]", "[TITLE]", "[ADDRESS]", "[CITY]", "[STATE]", "[ZIP]",
          "[COUNTRY]", "[TEL-AREA]", "[TELNUM]", "[FAXNUM]", "[EMAIL]", "[CUSTOM CURRENCY]",
          "[CARBON FOOTPRINT TITLE]", "[CUSTOM1 TITLE]", "[CUSTOM2 TITLE]"})
        lines << section << mb;
    QStringList keys = WriterKeys();
    for (const QString& key : {"APP=" + mb, "CAT=" + mb, "UNM=" + mb, "FPL=" + labels})
        keys[LineOf(keys, key.left(4))] = key;
    lines += Item(keys);
    const OpenResult r = Open(lines);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(session->Project.System(1)->SystemName().size(), size_t(ProjectFile::kSystemNameLength));
    const ProjectFileInfo& info = session->LoadedProjectInfo;
    for (const QString* text : {&info.ProjectName, &info.Contact, &info.Company, &info.Address, &info.Email})
        EXPECT_EQ(text->size(), 45);
    EXPECT_EQ(session->Settings.CustomCurrency.size(), ProjectFile::kCustomCurrencyLength);
    EXPECT_EQ(session->Settings.Co2Title.size(), ProjectFile::kCo2TitleLength);
    EXPECT_EQ(session->Settings.Custom1Title.size(), ProjectFile::kCustomTitleLength);
}

// Control characters of a file's texts (terminal escapes, NUL, the bell) are dropped as it is read.
TEST_F(HostileInput, ControlCharactersInTextsAreDropped) {
    QStringList keys = WriterKeys();
    keys[LineOf(keys, QStringLiteral("APP="))] =
        QStringLiteral("APP=Fan\x1b]0;x\x07") + QChar(0) + QStringLiteral("\x1b[2J A");
    QStringList lines =
        Units() + QStringList{"[PROJECT-TYPE]", "0", "[PROJECT]", QStringLiteral("Plant\x1b[31m\tred")};
    lines += Item(keys);
    const OpenResult r = Open(lines);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(session->Project.System(1)->SystemName(), "Fan]0;x[2J A");
    EXPECT_EQ(session->LoadedProjectInfo.ProjectName, QStringLiteral("Plant[31m\tred"));
}

// Paths that are no project file and files larger than any project: refused with the reason, at
// once, without reading them through.
class NotAProjectFile : public HostileInput {
protected:
    // Opens `path` and expects it refused with the reason under "FILE ERROR !".
    void ExpectRefused(const QString& path, ReadFailure failure) {
        session = NewSession(store);
        messages.Reset();
        const OpenResult r = OpenProject(*session, path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.read.failure, failure);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_TRUE(messages.Messages()[0].text.startsWith(kFileErrorMessage + QLatin1Char('\n')))
            << messages.Messages()[0].text.toStdString();
        EXPECT_EQ(session->SystemCount(), 0);
    }
};

TEST_F(NotAProjectFile, DevicesAndFoldersAreRefusedLinksToFilesFollowed) {
    const QString zero = Path(QStringLiteral("zero.KRVLEProj"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    ExpectRefused(zero, ReadFailure::NotARegularFile);
    ExpectRefused(dir.path(), ReadFailure::NotARegularFile);

    ASSERT_TRUE(Open(Current()).ok);
    const QString link = Path(QStringLiteral("link.KRVLEProj"));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("hostile.KRVLEProj")), link));
    const OpenResult r = OpenProject(*session, link);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
}

// A pipe would hold the program until some writer came; a writer comes after a while all the same, so
// a reader that opens it fails the test instead of hanging it.
TEST_F(NotAProjectFile, APipeIsRefusedWithoutWaitingForAWriter) {
    const QString fifo = Path(QStringLiteral("pipe.KRVLEProj"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    ExpectRefused(fifo, ReadFailure::NotARegularFile);
    done = true;
    writer.join();
}

TEST_F(NotAProjectFile, AnEndlessLineOrFileStopsAtTheReadersBound) {
    const QString path = Path(QStringLiteral("line.KRVLEProj"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes(Units()));
        f.write(QByteArray(kMaxProjectLineBytes + 1, 'x'));
    }
    ExpectRefused(path, ReadFailure::LineTooLong);

    // Short lines beyond the size bound.
    const QString big = Path(QStringLiteral("big.KRVLEProj"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, ' ');
        for (qsizetype i = 1023; i < block.size(); i += 1024) block[i] = '\n';
        for (qint64 written = 0; written <= kMaxProjectFileBytes; written += block.size()) f.write(block);
    }
    ExpectRefused(big, ReadFailure::TooLarge);
}

} // namespace
