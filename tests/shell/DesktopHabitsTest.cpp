// Habits of a desktop program: a link no browser opens says so, links are reached from the keyboard,
// and the file dialogs start in the person's documents until a folder has been used.
#include "ShellFixture.h"

#include "shell/CompanyLogoDialog.h"
#include "shell/LinkLabel.h"

#include <QDir>

#include <functional>
#include <vector>

namespace {

using DesktopHabits = ShellTest;

// ---- links ---------------------------------------------------------------------------------

TEST_F(DesktopHabits, ALinkNoBrowserOpensSaysSoWithItsAddress) {
    desktop.urlOpens = false;
    Start();
    AboutBox about(*session);
    about.show();
    auto* link = about.findChild<LinkLabel*>(QStringLiteral("URL"));
    ASSERT_NE(link, nullptr);
    struct Way {
        const char* what;
        std::function<void()> open;
    };
    const std::vector<Way> ways = {{"menu command", [this] { Trigger("btnHomePage"); }},
                                   {"click on the link", [link] { QTest::mouseClick(link, Qt::LeftButton); }},
                                   {"Return on the link", [link] {
                                        link->setFocus();
                                        QTest::keyClick(link, Qt::Key_Return);
                                    }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        messages.Reset();
        desktop.urls.clear();
        way.open();
        EXPECT_EQ(desktop.urls, std::vector<QString>{QStringLiteral("https://www.korvale.com")});
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages.LastText().contains(QStringLiteral("could not be opened")));
        EXPECT_TRUE(messages.LastText().contains(QStringLiteral("https://www.korvale.com")));
    }
    // Opened: nothing to say.
    desktop.urlOpens = true;
    messages.Reset();
    Trigger("btnHomePage");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DesktopHabits, ALinkIsReachedWithTabAndTakesSpace) {
    LinkLabel link(*session, QStringLiteral("Use Proxy Server"));
    int clicks = 0;
    QObject::connect(&link, &LinkLabel::clicked, [&clicks] { ++clicks; });
    link.show();
    EXPECT_TRUE(link.focusPolicy() & Qt::TabFocus);
    QTest::keyClick(&link, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
}

// ---- where the file dialogs start ----------------------------------------------------------

TEST_F(DesktopHabits, FileDialogsStartInTheDocumentsUntilAFolderIsUsedThenRememberIt) {
    const QString documents = Path(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("projects"))));
    session->Settings.DocumentsFolder = documents;
    Start();
    EXPECT_EQ(form->OpenFolder(), documents);
    EXPECT_EQ(form->SaveFolder(), documents);

    StartProject(0);
    FillSystem(*session, 1);
    const QString saved = Path(QStringLiteral("projects/plant.KRVLEProj"));
    files.Answer(saved);
    Trigger("SaveAs");
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].title, QStringLiteral("Save Korvale Energy File"));
    EXPECT_EQ(files.Requests()[0].folder, documents);

    Trigger("Openfilebutton");
    ASSERT_EQ(files.Requests().size(), 2u);
    EXPECT_EQ(files.Requests()[1].folder, Path(QStringLiteral("projects")));
    form->close();
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("PROJECTPATH")),
              Path(QStringLiteral("projects")));
}

TEST_F(DesktopHabits, TheCompanyLogoIsLookedForInTheDocumentsWithoutALogo) {
    const QString documents = Path(QStringLiteral("Documents"));
    session->Settings.DocumentsFolder = documents;
    struct Case {
        const char* what;
        QString logo;
        QString folder;
    };
    const std::vector<Case> cases = {
        {"no logo", QString(), documents},
        {"a logo in a folder gone", Path(QStringLiteral("gone/logo.png")), documents},
        {"a logo", Path(QStringLiteral("logo.png")), dir.path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->Settings.LogoFileName = c.logo;
        CompanyLogoDialog logo(*session);
        logo.show();
        const size_t before = files.Requests().size();
        QTest::mouseClick(logo.findChild<QWidget*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        ASSERT_EQ(files.Requests().size(), before + 1);
        EXPECT_EQ(files.Requests().back().folder, c.folder);
        static_cast<QDialog&>(logo).reject();
    }
}

} // namespace
