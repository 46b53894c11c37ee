// The session's private folder, where files handed to other programs wait.
#include "settings/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The folder must be created on first request and then reused, must have no access bits for group
// or others, must differ between sessions, and must be deleted together with its contents when the
// session is destroyed.
TEST(SessionPrivateFolder, OwnerOnlyOneFolderPerSessionAndGoneWithTheSession) {
    ScriptedMessageService messages;
    auto session = std::make_unique<Session>(std::make_unique<MemorySettingsStore>(), &messages);
    const QString folder = session->PrivateFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(session->PrivateFolder(), folder); // made once
    // Only the nine owner, group and other bits are compared, so any further permission bits Qt
    // reports do not affect the check.
    const QFileDevice::Permissions anyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(folder).permissions() & anyone,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A second session has a folder of its own.
    Session other(std::make_unique<MemorySettingsStore>(), &messages);
    EXPECT_NE(other.PrivateFolder(), folder);

    {
        // A file is written inside so the check below shows the folder is removed even when it is
        // not empty.
        QFile attachment(QDir(folder).filePath(QStringLiteral("report.pdf")));
        ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
        attachment.write("%PDF-");
    }
    // Destroying the session must remove the folder.
    session.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
