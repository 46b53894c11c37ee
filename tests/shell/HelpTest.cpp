// Help pages, the help window beside the project form, and file dialog filters.
#include "ShellFixture.h"

#include "editing/ProjectForm.h"
#include "shell/FileFilter.h"
#include "shell/HelpWindow.h"
#include "shell/QtServices.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every topic the program asks for.
const char* const kTopics[] = {"HLP_CONTENTS", "contents", "NEW_PROJECT", "FORMULAS", "Step_1",
                               "Step_2",       "Step_3",   "Step_4",      "Step_5"};

QString BuiltIn(const QString& page) {
    QFile f(QStringLiteral(":/help/") + page);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Help, EveryTopicHasAPageAndEveryLinkOfThePagesLeadsToOne) {
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
    for (const char* topic : kTopics) {
        SCOPED_TRACE(topic);
        const QUrl url = HelpPageUrl(QString::fromLatin1(topic), {});
        EXPECT_EQ(url.toString().toStdString(), std::string("qrc:/help/") + topic + ".html");
        const QString page = BuiltIn(HelpPageName(QString::fromLatin1(topic)));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.contains(QStringLiteral("<h1>")));
        for (auto it = link.globalMatch(page); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_FALSE(BuiltIn(target).isEmpty()) << target.toStdString();
        }
    }
}

TEST(Help, TopicsNamePagesNotPaths) {
    QTemporaryDir folder;
    QFile local(folder.filePath(QStringLiteral("Step_4.html")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("<h1>Local</h1>");
    local.close();
    struct Case {
        const char* topic;
        const char* url; // "" none; "local" the page in the folder
    } cases[] = {
        {"Step_4", "local"},   {"Step_4.htm", "local"}, {"Step_2.htm", "qrc:/help/Step_2.html"},
        {"NO_SUCH_TOPIC", ""}, {"../Step_4", ""},       {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const QUrl url = HelpPageUrl(QString::fromLatin1(c.topic), folder.path());
        const std::string expected = std::string(c.url) == "local"
                                         ? QUrl::fromLocalFile(local.fileName()).toString().toStdString()
                                         : c.url;
        EXPECT_EQ(url.toString().toStdString(), expected);
    }
}

TEST(Help, AnUnknownTopicOpensTheContents) {
    HelpWindow help(QString{});
    help.ShowTopic(QStringLiteral("Step_3"));
    EXPECT_EQ(help.Source().toString().toStdString(), "qrc:/help/Step_3.html");
    help.ShowTopic(QStringLiteral("NO_SUCH_TOPIC"));
    EXPECT_EQ(help.Source().toString().toStdString(), "qrc:/help/HLP_CONTENTS.html");
    EXPECT_TRUE(help.isVisible());
}

using HelpBesideTheForm = ShellTest;

// A click as the window system delivers it, so that a window blocked by a modal one ignores it.
void ClickThroughTheWindow(QWidget* control) {
    QWidget* window = control->window();
    ASSERT_NE(window->windowHandle(), nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// The project form runs modal to the main window; help opened from it (the Help button, F1) is
// a window of its own that the person can use while the form stays open.
TEST_F(HelpBesideTheForm, HelpOpenedFromTheModalProjectFormCanBeUsed) {
    QtDesktopService help{QString{}};
    session->SetDesktop(&help);
    ShellForms forms(*session);
    MainWindow& main = forms.Form1();
    ProjectForm& project = forms.FanForm();
    // An active project entered again: the form opens on its steps.
    session->ProjectType = 0;
    session->ProjectActive = true;
    session->ProjectReopened = true;
    session->Project.SetSystemCount(1);
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1"), "0"); // no first-run question
    main.show();

    bool ranInTheLoop = false;
    QTimer::singleShot(0, &project, [&] {
        ranInTheLoop = true;
        // The form closes however the checks end, or the loop would never return.
        struct CloseAtEnd {
            QDialog& form;
            ~CloseAtEnd() { form.close(); }
        } closeAtEnd{project};
        // The main window waits for the form.
        ASSERT_EQ(QApplication::activeModalWidget(), &project);

        auto* button = project.findChild<QPushButton*>(QStringLiteral("HelpButton"));
        ASSERT_NE(button, nullptr);
        ClickThroughTheWindow(button);
        QPointer<HelpWindow> window = help.HelpView();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_EQ(window->Source().toString().toStdString(), "qrc:/help/Step_1.html");

        // Its controls answer the person.
        ClickThroughTheWindow(window->findChild<QPushButton*>(QStringLiteral("HelpContents")));
        EXPECT_EQ(window->Source().toString().toStdString(), "qrc:/help/HLP_CONTENTS.html");
        ClickThroughTheWindow(window->findChild<QPushButton*>(QStringLiteral("HelpBack")));
        EXPECT_EQ(window->Source().toString().toStdString(), "qrc:/help/Step_1.html");
        ClickThroughTheWindow(window->findChild<QPushButton*>(QStringLiteral("HelpClose")));
        EXPECT_FALSE(window->isVisible());

        // F1 in the form opens the help of its step again.
        QApplication::setActiveWindow(&project);
        project.activateWindow();
        QTest::keyClick(project.windowHandle(), Qt::Key_F1);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Source().toString().toStdString(), "qrc:/help/Step_1.html");
    });
    project.ShowModal();
    EXPECT_TRUE(ranInTheLoop);
    EXPECT_FALSE(project.isVisible());
    session->SetDesktop(&desktop);
}

TEST(FileFilters, QtDialogsGetTheDescriptionWithItsPatterns) {
    struct Case {
        QString filter;
        const char* qtFilter;
    } cases[] = {
        {ProjectOpenFilter(), "Energy Files (*.KRVLEProj)"},
        {ProjectSaveFilter(), "Korvale Energy File Files (*.KRVLEProj)"},
        {BuildFileFilter(QString(), {QStringLiteral("jpg"), QStringLiteral("bmp")}), "(*.jpg *.bmp)"},
        {QStringLiteral("A (*.a)|*.a|B|*.b;*.c|"), "A (*.a);;B (*.b *.c)"},
        {QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(QtNameFilter(c.filter).toStdString(), c.qtFilter);
    }
}

} // namespace
