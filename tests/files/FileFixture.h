#pragma once

#include "files/ProjectFile.h"
#include "files/ProjectFileCodec.h"
#include "settings/Session.h"
#include "support/WorkedExampleKeys.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh session on a memory store, with the boxes recorded.
class FileTest : public ::testing::Test {
protected:
    FileTest() { session = NewSession(store); }

    std::unique_ptr<Session> NewSession(MemorySettingsStore*& memory) {
        auto owned = std::make_unique<MemorySettingsStore>();
        memory = owned.get();
        return std::make_unique<Session>(std::move(owned), &messages);
    }

    // Lines joined with CR LF (also after the last), in Windows-1252.
    static QByteArray Bytes(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines) bytes += ProjectFile::EncodeCp1252(line) + "\r\n";
        return bytes;
    }

    ReadResult Read(const QStringList& lines, ReadMode mode = ReadMode::Load) {
        return ReadProjectData(*session, Bytes(lines), mode);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // The only box of a failed read or write: the warning "FILE ERROR !" with its OK button.
    void ExpectOnlyTheFileErrorBox() {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(messages.LastText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("FILE ERROR !"));
    }

    // Under "FILE ERROR !": the file, and the system's reason why it could not be written.
    void ExpectTheReasonUnderIt(const QString& path) {
        const QStringList lines = messages.LastText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << messages.LastText().toStdString();
        const QString prefix = QDir::toNativeSeparators(path) + QStringLiteral(": ");
        EXPECT_TRUE(lines[1].startsWith(prefix)) << lines[1].toStdString();
        EXPECT_GT(lines[1].size(), prefix.size() + 3) << lines[1].toStdString();
    }

    static QString DataFile(const char* name) { return QStringLiteral(VANTORO_TEST_DATA_DIR "/") + name; }

    // The three unit sections of a current file: lines 1..6.
    static QStringList Units() { return {"[CURRENCY MODE]", "1", "[DIMENSION MODE]", "0", "[POWER]", "HP"}; }

    static QStringList Item(const QStringList& keys) {
        return QStringList{"[SYSTEM ITEM START]"} + keys + QStringList{"[SYSTEM ITEM END]"};
    }

    // The keys of an item as the writer writes them: 36 lines, 34 of them counting.
    static QStringList WriterKeys() {
        return QStringList{"APP=Supply fan",
                           "ATP=0",
                           "MHR=10.0",
                           "FLW=1",
                           "MHP=20.0",
                           "MEF=95.0",
                           "MVL=2",
                           "MFL=4.0",
                           "UNM=City Power",
                           "URT=0.10",
                           "ART=0.10",
                           "DCH=0.00",
                           "DMR=0.00",
                           "CHU=0",
                           "BYR=0",
                           "CAT=VFD-20",
                           "SPR=3000",
                           "NSY=1",
                           "INC=0",
                           "URB=0.0",
                           "ASD=0",
                           "ASC=0",
                           "PRS=0,0,0,0,0,0,0,0,0,0;"} +
               WorkedExampleScheduleKeys() +
               QStringList{"HPY=8760", "URI=1", "UMR=0.0", "DME=0.0", "UMI=1", "URP=0", "FPL=,,,,,,,,,;"};
    }

    ScriptedMessageService messages;
    MemorySettingsStore* store = nullptr;
    std::unique_ptr<Session> session;
    QTemporaryDir dir;
};
