// The about box, the first-run question on its own, and the project form's ties to the main window.
#include "ShellFixture.h"

#include "editing/ProjectForm.h"
#include "shell/AutoUpdateSelectionDialog.h"
#include "shell/LinkLabel.h"
#include "shell/QtServices.h"
#include "shell/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using Dialogs = ShellTest;

const std::string kNoProjectActiveText =
    "There is currently no project active. Start a new project by clicking on the \"New Project\" button.";

TEST_F(Dialogs, AboutBoxShowsVersionAndOpensTheWebSite) {
    AboutBox about(*session);
    about.show();
    EXPECT_EQ(about.windowTitle().toStdString(), "About Korvale Vantoro");
    EXPECT_EQ(about.size(), QSize(513, 340));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Version"))->text().toStdString(), "Version 1.00.00");
    auto* url = about.findChild<LinkLabel*>(QStringLiteral("URL"));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->toolTip().toStdString(), "Click here to visit our website");
    QTest::mouseClick(url, Qt::LeftButton);
    EXPECT_EQ(desktop.urls, std::vector<QString>{"https://www.korvale.com"});
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(Dialogs, ALinkWithoutAddressReportsItsClickInstead) {
    LinkLabel link(*session, QStringLiteral("Use Proxy Server"));
    int clicks = 0;
    QObject::connect(&link, &LinkLabel::clicked, [&clicks] { ++clicks; });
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
        AutoUpdateSelectionDialog question(*session);
        question.show();
        EXPECT_FALSE(session->Settings.AutoUpdateCheck);
        EXPECT_EQ(store->Contains(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1")), firstRun);
        // The proxy link is offered only with a proxy window to open.
        auto* url = question.findChild<LinkLabel*>(QStringLiteral("Url"));
        EXPECT_TRUE(url->isHidden());
        int proxyShown = 0;
        question.SetProxyWindow([&proxyShown] { ++proxyShown; });
        EXPECT_FALSE(url->isHidden());
        QTest::mouseClick(url, Qt::LeftButton);
        EXPECT_EQ(proxyShown, 1);
    }
}

// Every text of the first-run question stands whole: no wrapped paragraph gets less height than its
// lines need at the width it has, no choice is cut at the side.
TEST_F(Dialogs, TheUpdateQuestionShowsEveryLineWhole) {
    // As on a desktop with larger text, where the paragraphs wrap into more lines.
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSizeF(usual.pointSizeF() * 1.5);
    QApplication::setFont(large);
    AutoUpdateSelectionDialog question(*session);
    question.show();
    QApplication::setFont(usual);
    for (const QLabel* label : question.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        SCOPED_TRACE(label->text().toStdString());
        const int needed =
            label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed);
        const QRect inDialog(label->mapTo(&question, QPoint(0, 0)), label->size());
        EXPECT_TRUE(question.rect().contains(inDialog));
    }
    for (const QAbstractButton* button : question.findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(question.rect().contains(QRect(button->mapTo(&question, QPoint(0, 0)), button->size())));
    }
}

TEST_F(Dialogs, TheProjectFormReachesBackIntoTheMainWindow) {
    ShellForms forms(*session);
    ProjectForm& project = forms.FanForm();
    MainWindow& main = forms.Form1();
    project.RunModal = [](QDialog& d) {
        d.show();
        return 0;
    };
    project.ShowModal();
    auto* status = main.findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    ASSERT_NE(status, nullptr);

    // Renaming the active project refreshes the status bar at once.
    auto* name = project.findChild<QLineEdit*>(QStringLiteral("ProjectName"));
    ASSERT_NE(name, nullptr);
    session->ProjectActive = true;
    QTest::keyClicks(name, QStringLiteral("Plant 7"));
    EXPECT_EQ(status->text().toStdString(), "Project Name: Plant 7");
    session->ProjectActive = false;

    // Save and Save As of the last step are the main window's commands.
    for (const char* button : {"BitBtn15", "SaveButton"}) {
        messages.Reset();
        QTest::mouseClick(project.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        EXPECT_EQ(messages.LastText().toStdString(), kNoProjectActiveText) << button;
    }
    // The calculator is the main window's too: found, it is started without a box.
    main.SetExecutableFinder([](const QString& name) {
        return name == QLatin1String("xcalc") ? QStringLiteral("/usr/bin/xcalc") : QString();
    });
    messages.Reset();
    QTest::mouseClick(project.findChild<QPushButton*>(QStringLiteral("CalculatorButton")), Qt::LeftButton);
    EXPECT_EQ(desktop.programs.size(), 1u);
    EXPECT_TRUE(messages.Messages().empty());
}

// The desktop's boxes offer exactly the buttons asked for and answer with the one pressed.
TEST(MessageBoxes, TheBoxHasTheButtonsAskedForAndGivesThePressedOnesAnswer) {
    struct Case {
        const char* what;
        MessageButtons buttons;
        QMessageBox::StandardButtons shown;
        int key; // pressed in the box; 0: its button `press` is clicked
        QMessageBox::StandardButton press;
        MessageResult result;
    };
    const Case cases[] = {
        {"Abort clicked", MessageButtons::YesNoAbort, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort,
         0, QMessageBox::Abort, MessageResult::Abort},
        {"No clicked", MessageButtons::YesNoAbort, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, 0,
         QMessageBox::No, MessageResult::No},
        {"Escape", MessageButtons::YesNoAbort, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort,
         Qt::Key_Escape, QMessageBox::NoButton, MessageResult::Abort},
        {"Enter", MessageButtons::YesNoAbort, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort,
         Qt::Key_Return, QMessageBox::NoButton, MessageResult::Yes},
        {"Cancel clicked", MessageButtons::YesNoCancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, 0, QMessageBox::Cancel,
         MessageResult::Cancel},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButtons offered;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << c.what;
            offered = box->standardButtons();
            if (c.key)
                QTest::keyClick(box, Qt::Key(c.key));
            else
                QTest::mouseClick(box->button(c.press), Qt::LeftButton);
            if (box->isVisible()) box->done(QMessageBox::NoButton);
        });
        QtMessageService boxes;
        EXPECT_EQ(boxes.Show(MessageKind::Confirmation, QStringLiteral("Go on?"), c.buttons), c.result)
            << c.what;
        EXPECT_EQ(offered, c.shown) << c.what;
    }
}

// A finished output's box: "Show in folder" beside OK, Enter and Escape keep to OK.
TEST(MessageBoxes, ShowInFolderIsAButtonOfItsOwn) {
    struct Case {
        const char* what;
        bool clickShowFolder;
        int key;
        MessageResult result;
    };
    const std::vector<Case> cases = {
        {"Show in folder clicked", true, 0, MessageResult::ShowFolder},
        {"Enter", false, Qt::Key_Return, MessageResult::Ok},
        {"Escape", false, Qt::Key_Escape, MessageResult::Ok},
    };
    for (const Case& c : cases) {
        QString caption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << c.what;
            auto* show = box->findChild<QPushButton*>(QStringLiteral("ShowFolderButton"));
            ASSERT_NE(show, nullptr) << c.what;
            caption = show->text();
            EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok)) << c.what;
            if (c.clickShowFolder)
                QTest::mouseClick(show, Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key(c.key));
            if (box->isVisible()) box->done(QMessageBox::NoButton);
        });
        QtMessageService boxes;
        EXPECT_EQ(boxes.Show(MessageKind::Information, QStringLiteral("Written to:\n/tmp/plant.pdf"),
                             MessageButtons::OkShowFolder),
                  c.result)
            << c.what;
        EXPECT_EQ(caption, QStringLiteral("Show in folder")) << c.what;
    }
}

// A message quoting outside text (a server's answer, a file's name) shows it as it is: no markup of
// its own can draw a heading or a link in the program's box.
TEST(MessageBoxes, ShowTheirTextAsPlainText) {
    const QString text = QStringLiteral("<h1>Security alert</h1><a href=\"http://x\">Click</a>");
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->done(QMessageBox::Ok);
    });
    QtMessageService boxes;
    boxes.Show(MessageKind::Warning, text, MessageButtons::Ok);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
}

} // namespace
