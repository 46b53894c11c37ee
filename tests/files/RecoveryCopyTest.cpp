// The recovery copy of unsaved work: what it holds, who may read it, and a copy that cannot be read.

#include "FileFixture.h"

#include "files/ProjectFileOpen.h"
#include "files/RecoveryCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

class RecoveryCopyTest : public FileTest {
protected:
    RecoveryCopyTest() { folder = Path(QStringLiteral("state/Korvale/Vantoro/recovery")); }

    // The three-system sample with changes nobody saved.
    void OpenChangedSample() {
        ASSERT_TRUE(OpenProject(*session, DataFile("three_systems.KRVLEProj")).ok);
        session->ProjectData.ProjectName = QStringLiteral("Kühlturm Süd, Halle 3");
        session->Project.System(2)->SetMotorHp(75);
        session->ProjectFileName = Path(QStringLiteral("Projekte/Kühlturm Süd.KRVLEProj"));
        session->ProjectModified = true;
    }

    static QByteArray FileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A copy written by a program that has ended: no lock beside it.
    QString LeftBehind(const QString& name, const Recovery::CopyFacts& facts) {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        WriteBytes(path, Recovery::CopyBytes(ProjectFileBytes(*session), facts));
        return path;
    }

    QString folder;
};

TEST_F(RecoveryCopyTest, TheCopyOpensAsTheProjectAndTellsWhereAndWhenItWasSaved) {
    OpenChangedSample();
    const QByteArray expected = ProjectFileBytes(*session);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    Recovery::OwnCopy copy(folder);
    ASSERT_TRUE(copy.Write(*session)) << copy.Error().toStdString();
    EXPECT_TRUE(QFileInfo(copy.Path())
                    .fileName()
                    .startsWith(QStringLiteral("vantoro-%1-").arg(QCoreApplication::applicationPid())));

    Recovery::CopyFacts facts;
    QString problem;
    ASSERT_TRUE(Recovery::ReadCopy(copy.Path(), facts, problem)) << problem.toStdString();
    EXPECT_EQ(facts.OriginalFile, session->ProjectFileName);
    EXPECT_EQ(facts.ProjectName, QStringLiteral("Kühlturm Süd, Halle 3"));
    EXPECT_EQ(facts.ProcessId, QCoreApplication::applicationPid());
    EXPECT_GE(facts.Changed, before);
    EXPECT_LE(facts.Changed, QDateTime::currentDateTimeUtc());

    // The program's own reader takes the copy as a project file, and it is the same project.
    ScriptedMessageService quiet;
    Session reopened(std::make_unique<MemorySettingsStore>(), &quiet);
    ASSERT_TRUE(OpenProject(reopened, copy.Path()).ok) << quiet.LastText().toStdString();
    EXPECT_TRUE(quiet.Messages().empty());
    EXPECT_EQ(ProjectFileBytes(reopened), expected);
}

TEST_F(RecoveryCopyTest, OnlyTheUserMayReadIt) {
    // A folder left open by something else is made private again.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
    OpenChangedSample();
    Recovery::OwnCopy copy(folder);
    ASSERT_TRUE(copy.Write(*session)) << copy.Error().toStdString();
    const auto userOnly = [](const QString& path) {
        const QFile::Permissions p = QFileInfo(path).permissions();
        return (p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                     QFile::WriteOther | QFile::ExeOther)) == 0;
    };
    EXPECT_TRUE(userOnly(folder));
    EXPECT_TRUE(userOnly(copy.Path()));
    EXPECT_FALSE(QFileInfo(copy.Path()).permissions() & QFile::ExeOwner);
}

TEST_F(RecoveryCopyTest, EachProgramKeepsItsOwnCopyAndRemovesItWhenItEnds) {
    OpenChangedSample();
    QString first, second;
    {
        Recovery::OwnCopy one(folder), other(folder);
        ASSERT_TRUE(one.Write(*session));
        session->Project.System(1)->SetMotorHp(15);
        ASSERT_TRUE(other.Write(*session));
        first = one.Path();
        second = other.Path();
        EXPECT_NE(first, second);
        EXPECT_NE(FileBytes(first), FileBytes(second));
        // Copies of running programs are never offered.
        EXPECT_TRUE(Recovery::FindLeftCopies(folder).empty());

        one.Remove();
        EXPECT_FALSE(QFileInfo::exists(first));
        EXPECT_TRUE(QFileInfo::exists(second));
    }
    // Neither the copies nor their locks stay behind a program that ended normally.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

TEST_F(RecoveryCopyTest, ACopyWhoseProgramEndedIsFoundAndLockedUntilDecided) {
    OpenChangedSample();
    const QDateTime changed = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QString path = LeftBehind(QStringLiteral("vantoro-1-0badc0de.KRVLEProj"),
                                    {session->ProjectFileName, QStringLiteral("Halle 3"), changed, 1});
    std::vector<Recovery::LeftCopy> left = Recovery::FindLeftCopies(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Path, path);
    EXPECT_TRUE(left[0].Problem.isEmpty()) << left[0].Problem.toStdString();
    EXPECT_EQ(left[0].Facts.ProjectName, QStringLiteral("Halle 3"));
    EXPECT_EQ(left[0].Facts.Changed, changed);
    // While this program decides, another one starting does not offer the same copy.
    EXPECT_TRUE(Recovery::FindLeftCopies(folder).empty());

    Recovery::Discard(left[0]);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RecoveryCopyTest, ACopyThatCannotBeReadIsSetAsideOnce) {
    OpenChangedSample();
    const Recovery::CopyFacts facts{QString(), QStringLiteral("Halle 3"), QDateTime::currentDateTimeUtc(), 1};
    const QByteArray good = Recovery::CopyBytes(ProjectFileBytes(*session), facts);
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
    };
    const Case cases[] = {
        {"cut short", [&] { return good.left(good.size() / 2); }},
        {"a value changed", [&] { return QByteArray(good).replace("MHP=75.0", "MHP=76.0"); }},
        {"a plain project file", [&] { return ProjectFileBytes(*session); }},
        {"empty", [] { return QByteArray(); }},
        {"the facts cut off", [&] { return good.left(good.indexOf("RECOVERY SHA-256")); }},
    };
    ASSERT_TRUE(good.contains("MHP=75.0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = LeftBehind(QStringLiteral("vantoro-1-00000001.KRVLEProj"), facts);
        WriteBytes(path, c.bytes());
        std::vector<Recovery::LeftCopy> left = Recovery::FindLeftCopies(folder);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_FALSE(left[0].Problem.isEmpty());
        const QString aside = Recovery::SetAside(left[0]);
        EXPECT_FALSE(aside.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(FileBytes(aside), c.bytes());
        // Set aside, it is never found again.
        EXPECT_TRUE(Recovery::FindLeftCopies(folder).empty());
    }
    // Each one kept under a name of its own.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.damaged*")}, QDir::Files).size(),
              qsizetype(std::size(cases)));
}

TEST_F(RecoveryCopyTest, AnUnwritableFolderIsAnErrorAndNoCopy) {
    OpenChangedSample();
    // A file where the folder should be.
    WriteBytes(Path(QStringLiteral("blocked")), "x");
    Recovery::OwnCopy copy(Path(QStringLiteral("blocked/recovery")));
    EXPECT_FALSE(copy.Write(*session));
    EXPECT_FALSE(copy.Error().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy.Path()));
}

} // namespace
