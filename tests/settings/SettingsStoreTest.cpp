#include "settings/SettingsStore.h"

#include "TestPrinters.h"
#include "support/FifoGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name = "settings.ini") const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

TEST_F(IniStoreTest, ValuesSurviveAFreshStoreOnTheSameFile) {
    struct Value {
        const char* group;
        const char* name;
        QString text;
    };
    const Value values[] = {
        {"USER", "PREP", QStringLiteral("Jane Doe\r\nSales\r\n")},
        {"PROGRAM", "CC", QString(QChar(0x20AC)) + QStringLiteral("!")},
        {"CARBONFP", "CBFPCONV1", QStringLiteral("0,8")},
        {"CARBONFP", "CFPDES", QString()},
        {"CUSTOMREP", "LOGOFN", QStringLiteral("C:\\Logos\\a = b; [c].png")},
        {"PROGRAM", "L3", QStringLiteral("1")},
    };
    {
        QtSettingsStore store(Path());
        for (const Value& v : values)
            EXPECT_TRUE(store.Write(QString::fromUtf8(v.group), QString::fromUtf8(v.name), v.text));
        EXPECT_TRUE(store.Flush());
    }
    QtSettingsStore store(Path());
    for (const Value& v : values) {
        QString read = QStringLiteral("unset");
        EXPECT_TRUE(store.Read(QString::fromUtf8(v.group), QString::fromUtf8(v.name), read)) << v.name;
        EXPECT_EQ(read, v.text) << v.name;
    }
    QString read;
    EXPECT_FALSE(store.Read(QStringLiteral("PROGRAM"), QStringLiteral("L4"), read));
    EXPECT_FALSE(store.Read(QStringLiteral("PROXY"), QStringLiteral("USE"), read));
}

TEST_F(IniStoreTest, ReadsAnIniFileWrittenByAnotherProgram) {
    WriteBytes(Path(), "[PROGRAM]\r\n"
                       "PS=1\r\n"
                       "CC=EURO!\r\n"
                       "[CARBONFP]\r\n"
                       "CBFPCONV1=0,8\r\n"
                       "[USER]\r\n"
                       "CPINFO=\"Korvale Inc.\\r\\nMain Street 1\"\r\n");
    QtSettingsStore store(Path());
    const struct {
        const char* group;
        const char* name;
        const char* text;
    } expected[] = {
        {"PROGRAM", "PS", "1"},
        {"PROGRAM", "CC", "EURO!"},
        {"CARBONFP", "CBFPCONV1", "0,8"}, // unquoted, QSettings would make it a list
        {"USER", "CPINFO", "Korvale Inc.\r\nMain Street 1"},
    };
    for (const auto& e : expected) {
        QString read;
        EXPECT_TRUE(store.Read(QString::fromUtf8(e.group), QString::fromUtf8(e.name), read)) << e.name;
        EXPECT_EQ(read, QString::fromUtf8(e.text)) << e.name;
    }
}

TEST_F(IniStoreTest, AFileThatCannotBeWrittenFailsToFlushWithoutLosingTheValuesInMemory) {
    WriteBytes(Path("notadir"), "x");
    QtSettingsStore store(Path("notadir") + QStringLiteral("/settings.ini"));
    store.Write(QStringLiteral("PROGRAM"), QStringLiteral("PS"), QStringLiteral("1"));
    EXPECT_FALSE(store.Flush());
    QString read;
    ASSERT_TRUE(store.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
    EXPECT_EQ(read, QStringLiteral("1"));
}

TEST_F(IniStoreTest, AnOverlayReadsThroughButNeverChangesTheBaseFile) {
    const QByteArray original = "[PROGRAM]\nPS=1\nCS=2\n";
    WriteBytes(Path(), original);
    {
        OverlaySettingsStore overlay(std::make_unique<QtSettingsStore>(Path()));
        QString read;
        ASSERT_TRUE(overlay.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
        EXPECT_EQ(read, QStringLiteral("1"));

        EXPECT_TRUE(overlay.Write(QStringLiteral("PROGRAM"), QStringLiteral("PS"), QStringLiteral("0")));
        EXPECT_TRUE(overlay.Write(QStringLiteral("USER"), QStringLiteral("PREP"), QStringLiteral("a\r\nb")));
        ASSERT_TRUE(overlay.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
        EXPECT_EQ(read, QStringLiteral("0"));
        ASSERT_TRUE(overlay.Read(QStringLiteral("PROGRAM"), QStringLiteral("CS"), read));
        EXPECT_EQ(read, QStringLiteral("2"));
        EXPECT_EQ(overlay.Written().Count(), 2);
        EXPECT_TRUE(overlay.Flush());
    }
    EXPECT_EQ(ReadBytes(Path()), original);
}

// A settings path that is not a readable regular file is said to be unreadable, naming it; the run goes
// on in memory, and the path is never opened (QSettings would block for good on a FIFO) nor written.
TEST_F(IniStoreTest, APathThatIsNotAReadableFileIsNamedAndLeftAsItIs) {
    FifoGuard fifo(Path("fifo.ini"));
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.ini")));
    ASSERT_TRUE(QFile::link(Path("fifo.ini"), Path("link.ini")));
    for (const char* name : {"fifo.ini", "folder.ini", "link.ini"}) {
        SCOPED_TRACE(name);
        {
            QtSettingsStore store(Path(name));
            EXPECT_TRUE(store.Problem().contains(Path(name))) << store.Problem().toStdString();
            EXPECT_TRUE(store.Problem().contains(QStringLiteral("cannot be read")));
            QString read;
            EXPECT_FALSE(store.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
            // The values of this run stay in memory.
            EXPECT_TRUE(store.Write(QStringLiteral("PROGRAM"), QStringLiteral("PS"), QStringLiteral("1")));
            ASSERT_TRUE(store.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
            EXPECT_EQ(read, QStringLiteral("1"));
            EXPECT_FALSE(store.Flush());
        }
        EXPECT_FALSE(QFileInfo(Path(name)).isFile());
    }
    EXPECT_TRUE(QFileInfo(Path("folder.ini")).isDir());
    EXPECT_TRUE(QDir(Path("folder.ini")).isEmpty());
    EXPECT_FALSE(fifo.WasOpened());
}

// The user's own store is looked at where QSettings keeps it.
TEST(UserSettingsStore, IsTheFileQSettingsUses) {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvale"),
                             QStringLiteral("Vantoro"));
    EXPECT_EQ(QtSettingsStore().Location(), settings.fileName());
}

TEST_F(IniStoreTest, AReadableFileOrNoneYetIsNoProblem) {
    WriteBytes(Path(), "[PROGRAM]\nPS=1\n");
    EXPECT_TRUE(QtSettingsStore(Path()).Problem().isEmpty());
    EXPECT_TRUE(QtSettingsStore(Path("new.ini")).Problem().isEmpty());
}

} // namespace
