// The recovery copy across real programs: a program killed with SIGKILL leaves a copy that holds
// every value it had, the program started again takes it up, a program that ends normally takes its
// copy with it, and a damaged copy is set aside.
//
// The working program is this test binary started again with one disabled test, which keeps a
// project with unsaved changes the way the desktop program does (the same ProjectRecovery); the
// program started afterwards is the real `vantoro`.
#include "ShellFixture.h"

#include "files/ProjectFileOpen.h"
#include "files/RecoveryCopy.h"
#include "shell/ProjectRecovery.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char kChildTest[] = "RecoveryChild.DISABLED_KeepsACopyUntilKilledOrTold";

// Run by the tests below in a process of its own: opens RECOVERY_PROJECT, changes it, lets the
// program's recovery keep it, writes what Save would write to RECOVERY_EXPECTED, prints
// "READY <copy>" and waits: killed, or told to end on stdin as a program that closes normally.
TEST(RecoveryChild, DISABLED_KeepsACopyUntilKilledOrTold) {
    ScriptedMessageService messages;
    Session session(std::make_unique<MemorySettingsStore>(), &messages);
    MainWindow main(session);
    ProjectRecovery recovery(session, main);
    ASSERT_TRUE(OpenProject(session, qEnvironmentVariable("RECOVERY_PROJECT")).ok);
    const int hp = qEnvironmentVariableIntValue("RECOVERY_HP");
    session.ProjectData.ProjectName = QStringLiteral("Changed to %1 HP").arg(hp);
    session.ProjectData.UtilityRateText = QStringLiteral("0.137");
    session.Project.System(2)->SetMotorHp(float(hp));
    session.Project.System(3)->SetHoursPerDay(13);
    session.ProjectModified = true;
    recovery.Keep();
    ASSERT_TRUE(QFileInfo::exists(recovery.CopyPath())) << messages.LastText().toStdString();
    ASSERT_TRUE(WriteProjectFile(session, qEnvironmentVariable("RECOVERY_EXPECTED")));
    std::printf("READY %s\n", qPrintable(recovery.CopyPath()));
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

class RecoveryProcess : public ::testing::Test {
protected:
    RecoveryProcess() {
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), Dir(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), Dir(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Dir(QStringLiteral("data")));
        folder = dir.filePath(QStringLiteral("state/Korvale/Vantoro/recovery"));
        original = dir.filePath(QStringLiteral("three systems.KRVLEProj"));
        QFile::copy(QStringLiteral(VANTORO_TEST_DATA_DIR "/three_systems.KRVLEProj"), original);
        // A start after the first, so that no first-run question comes before the recovery.
        settings = dir.filePath(QStringLiteral("settings.ini"));
        QFile ini(settings);
        if (ini.open(QIODevice::WriteOnly)) ini.write("[PROGRAM]\nKRVLVNT_32_1=0\nL50=0\n");
    }

    QString Dir(const QString& name) {
        QDir().mkpath(dir.filePath(name));
        return dir.filePath(name);
    }

    // A working program with `hp` on system 2; gives the path of its copy once it is written.
    QString StartWorking(QProcess& p, int hp, const QString& expected) {
        QProcessEnvironment env = environment;
        env.insert(QStringLiteral("RECOVERY_PROJECT"), original);
        env.insert(QStringLiteral("RECOVERY_EXPECTED"), expected);
        env.insert(QStringLiteral("RECOVERY_HP"), QString::number(hp));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=") + QLatin1String(kChildTest)});
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(200);
            out += p.readAllStandardOutput();
            const qsizetype ready = out.indexOf("READY ");
            const qsizetype end = ready < 0 ? -1 : out.indexOf('\n', ready);
            if (end >= 0) return QString::fromLocal8Bit(out.mid(ready + 6, end - ready - 6));
        }
        ADD_FAILURE() << "no copy written: " << out.toStdString() << p.readAllStandardError().toStdString();
        return {};
    }

    void StartProgram(QProcess& p) {
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(VANTORO_PROGRAM), {QStringLiteral("--settings"), settings});
        ASSERT_TRUE(p.waitForStarted(30000));
    }

    static void Kill(QProcess& p) {
        p.kill(); // SIGKILL: nothing of the program runs any more
        p.waitForFinished(30000);
    }

    // The process that holds a copy's lock; 0 when none does.
    static qint64 LockHolder(const QString& copy) {
        QFile lock(copy.left(copy.size() - qsizetype(std::strlen(Recovery::kCopySuffix))) +
                   QStringLiteral(".lock"));
        if (!lock.open(QIODevice::ReadOnly)) return 0;
        return lock.readLine().trimmed().toLongLong();
    }

    // Waits for something the other program does, for at most a minute.
    template <class Done> static bool WaitFor(Done done) {
        const QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired()) QThread::msleep(50);
        return done();
    }

    QByteArray ResultsJson(const QString& file) {
        QProcess cli;
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(VANTORO_CLI), {QStringLiteral("results"), file, QStringLiteral("--json")});
        cli.waitForFinished(60000);
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return cli.readAllStandardOutput();
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QString folder, original, settings;
};

TEST_F(RecoveryProcess, AKilledProgramsCopyHoldsEveryValueAndIsTakenUpAtTheNextStart) {
    QProcess killed, working;
    const QString expected = dir.filePath(QStringLiteral("expected.KRVLEProj"));
    const QString killedCopy = StartWorking(killed, 33, expected);
    const QString workingCopy = StartWorking(working, 44, dir.filePath(QStringLiteral("other.KRVLEProj")));
    ASSERT_FALSE(killedCopy.isEmpty());
    ASSERT_FALSE(workingCopy.isEmpty());
    // Two programs, two copies.
    EXPECT_NE(killedCopy, workingCopy);
    EXPECT_EQ(QFileInfo(killedCopy).absolutePath(), QFileInfo(workingCopy).absolutePath());

    Kill(killed);
    ASSERT_TRUE(QFileInfo::exists(killedCopy));
    // The copy is the project as the killed program held it, value for value.
    const QByteArray recovered = ResultsJson(killedCopy);
    EXPECT_EQ(recovered, ResultsJson(expected));
    EXPECT_NE(recovered, ResultsJson(original));
    EXPECT_TRUE(recovered.contains("Changed to 33 HP"));

    // Started again, the program takes up the killed program's copy to ask about it, and leaves
    // the copy of the program still working alone.
    QProcess program;
    StartProgram(program);
    const qint64 pid = program.processId();
    EXPECT_TRUE(WaitFor([&] { return LockHolder(killedCopy) == pid; }))
        << "lock held by " << LockHolder(killedCopy) << ", program " << pid;
    EXPECT_EQ(LockHolder(workingCopy), working.processId());
    Kill(program);
    // A question nobody answered loses nothing.
    EXPECT_TRUE(QFileInfo::exists(killedCopy));

    // The working program ends normally: its copy and lock go with it.
    working.write("quit\n");
    working.closeWriteChannel();
    ASSERT_TRUE(working.waitForFinished(60000));
    EXPECT_EQ(working.exitCode(), 0) << working.readAllStandardOutput().toStdString();
    EXPECT_FALSE(QFileInfo::exists(workingCopy));
    EXPECT_EQ(LockHolder(workingCopy), 0);
}

TEST_F(RecoveryProcess, TheProgramSetsADamagedCopyAside) {
    QDir().mkpath(folder);
    const QString damaged = QDir(folder).filePath(QStringLiteral("vantoro-1-00000000.KRVLEProj"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[FILE INFO]\r\nRECOVERY COPY OF : \r\n[PROJ");
    }
    QProcess program;
    StartProgram(program);
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(damaged + QStringLiteral(".damaged")); }));
    Kill(program);
    EXPECT_FALSE(QFileInfo::exists(damaged));
}

} // namespace
