#pragma once

// Help pages: one HTML page per topic name, shown in the program's own help window. The pages
// are built into the program; a help folder found from the program's own folder (beside it, or
// where an installation puts the pages), when present, is read first so that the pages can be
// updated without a new program.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

// "HLP_CONTENTS" -> "HLP_CONTENTS.html"; a topic that already names a page keeps its name.
QString HelpPageName(const QString& topic);

// Where the page of `topic` is: in `helpFolder` when it is there, else the built-in copy; an
// empty URL when neither has it.
QUrl HelpPageUrl(const QString& topic, const QString& helpFolder);

// The first of `folders` (relative to `programFolder`, or absolute) that exists, as a clean
// absolute path; empty when none does.
QString FindHelpFolder(const QString& programFolder, const QStringList& folders);

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);

    // Shows the page of `topic`, or the contents for a topic without a page; no message either way.
    void ShowTopic(const QString& topic);
    QUrl Source() const;

private:
    QString helpFolder_;
    QTextBrowser* browser_ = nullptr;
};
