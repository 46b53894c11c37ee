#include "settings/DetailedSettings.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DetailedSettings : public ::testing::Test {
protected:
    DetailedSettings() {
        auto owned = std::make_unique<MemorySettingsStore>();
        store = owned.get();
        session = std::make_unique<Session>(std::move(owned), &messages);
    }
    QString Stored(const char* name) const {
        return store->Value(QStringLiteral("PROGRAM"), QString::fromLatin1(name));
    }

    ScriptedMessageService messages;
    MemorySettingsStore* store = nullptr;
    std::unique_ptr<Session> session;
};

TEST_F(DetailedSettings, OffByDefaultWithPartLoadOnAndStoredAtTheFirstStart) {
    Load_OPT2(*session);
    EXPECT_FALSE(session->Settings.Detailed.Enabled);
    EXPECT_TRUE(session->Settings.Detailed.PartLoad);
    EXPECT_FALSE(session->Setup.DetailedOn);
    EXPECT_TRUE(session->Setup.DetailedPartLoad);
    EXPECT_EQ(Stored("DETAILED"), QStringLiteral("0"));
    EXPECT_EQ(Stored("DETAILEDPL"), QStringLiteral("1"));
}

TEST_F(DetailedSettings, StoredChoiceIsReadAndOkWritesOnlyWhatChanged) {
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("DETAILED"), QStringLiteral("1"));
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("DETAILEDPL"), QStringLiteral("0"));
    Load_OPT(*session); // the variables, not the dialog
    EXPECT_TRUE(session->Settings.Detailed.Enabled);
    EXPECT_FALSE(session->Settings.Detailed.PartLoad);
    EXPECT_FALSE(session->Setup.DetailedOn);

    LoadDetailedSettings(*session, true);
    const SetupModel shown = session->Setup;
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("DETAILEDPL"),
                 QStringLiteral("x")); // another window
    session->Setup.DetailedOn = false;
    SaveDetailedSettings(*session, &shown);
    EXPECT_EQ(Stored("DETAILED"), QStringLiteral("0"));
    EXPECT_EQ(Stored("DETAILEDPL"), QStringLiteral("x")); // unchanged here: left alone
    EXPECT_FALSE(session->Settings.Detailed.Enabled);
    EXPECT_FALSE(session->Settings.Detailed.PartLoad);
}

} // namespace
