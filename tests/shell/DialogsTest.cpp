// The about box, the first-run question on its own, and the stand-in project form.
#include "ShellFixture.h"

#include "shell/AutoUpdateNote.h"
#include "shell/InterimProjectForm.h"
#include "shell/uLink.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

using Dialogs = ShellTest;

TEST_F(Dialogs, AboutBoxShowsVersionAndOpensTheWebSite) {
    TAboutBox about(*session);
    about.show();
    EXPECT_EQ(about.windowTitle().toStdString(), "About Korvale Vantoro");
    EXPECT_EQ(about.size(), QSize(513, 340));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Version"))->text().toStdString(), "Version 1.00.00");
    auto* url = about.findChild<TLink*>(QStringLiteral("URL"));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->toolTip().toStdString(), "Click here to visit our website");
    QTest::mouseClick(url, Qt::LeftButton);
    EXPECT_EQ(desktop.urls, std::vector<QString>{"https://www.korvale.com"});
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(Dialogs, ALinkWithoutAddressReportsItsClickInstead) {
    TLink link(*session, QStringLiteral("Use Proxy Server"));
    int clicks = 0;
    QObject::connect(&link, &TLink::clicked, [&clicks] { ++clicks; });
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(desktop.urls.empty());
    link.URL = QStringLiteral("https://example.com/");
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(desktop.urls.size(), 1u);
}

TEST_F(Dialogs, TheUpdateQuestionIsMarkedAnsweredOnlyOnAFirstRun) {
    for (bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun);
        session->Settings.FirstRun = firstRun;
        session->Settings.AutoUpdateCheck = true;
        TAutoUpdateSelection question(*session);
        question.show();
        EXPECT_FALSE(session->Settings.AutoUpdateCheck);
        EXPECT_EQ(store->Contains(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1")), firstRun);
        // The proxy link is offered only with a proxy window to open.
        auto* url = question.findChild<TLink*>(QStringLiteral("Url"));
        EXPECT_TRUE(url->isHidden());
        int proxyShown = 0;
        question.SetProxyWindow([&proxyShown] { ++proxyShown; });
        EXPECT_FALSE(url->isHidden());
        QTest::mouseClick(url, Qt::LeftButton);
        EXPECT_EQ(proxyShown, 1);
    }
}

TEST_F(Dialogs, InterimProjectFormKeepsTheProjectData) {
    TInterimProjectForm project(*session);
    int renamed = 0;
    project.OnProjectNameChanged = [&renamed] { ++renamed; };
    session->LoadedProjectInfo.ProjectName = QStringLiteral("From the file");
    session->ProjectData.ProjectName = QStringLiteral("From the file");
    project.LoadCustomerInfo();
    auto* name = project.findChild<QLineEdit*>(QStringLiteral("ProjectName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "From the file");
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(renamed, 0);

    // "=", "[" and "]" would break the project file.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("[Plant]=2"));
    EXPECT_EQ(session->ProjectData.ProjectName.toStdString(), "Plant2");
    EXPECT_EQ(project.ProjectName().toStdString(), "Plant2");
    EXPECT_TRUE(session->ProjectModified);
    EXPECT_GT(renamed, 0);

    session->ProjectData.Contact = QStringLiteral("J. Smith");
    project.ClearInfoClick();
    EXPECT_TRUE(session->ProjectData.ProjectName.isEmpty());
    EXPECT_TRUE(session->ProjectData.Contact.isEmpty());
    EXPECT_TRUE(name->text().isEmpty());

    int shown = 0;
    project.RunDialog = [&shown](QDialog&) { return ++shown; };
    session->NewProjectPending = true;
    project.ShowModal();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(session->NewProjectPending);
}

} // namespace
