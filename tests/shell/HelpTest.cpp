// Help pages and file dialog filters.
#include "shell/FileFilter.h"
#include "shell/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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
