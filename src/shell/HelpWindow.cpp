#include "shell/HelpWindow.h"

#include "editing/FormWidgets.h"
#include "shell/ShellTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
const QString kContentsTopic = QStringLiteral("HLP_CONTENTS");
}

QString HelpPageName(const QString& topic) {
    QString name = topic.trimmed();
    for (const QString& extension : {QStringLiteral(".html"), QStringLiteral(".htm")}) {
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            name.chop(extension.size());
            break;
        }
    }
    return name + QStringLiteral(".html");
}

QUrl HelpPageUrl(const QString& topic, const QString& helpFolder) {
    const QString page = HelpPageName(topic);
    // A topic is a page name, never a path.
    if (page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')) ||
        page == QStringLiteral(".html"))
        return {};
    if (!helpFolder.isEmpty()) {
        const QFileInfo file(QDir(helpFolder).filePath(page));
        if (file.isFile()) return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    const QString builtIn = QStringLiteral(":/help/") + page;
    if (QFileInfo(builtIn).isFile()) return QUrl(QStringLiteral("qrc") + builtIn);
    return {};
}

QString FindHelpFolder(const QString& programFolder, const QStringList& folders) {
    const QDir program(programFolder);
    for (const QString& folder : folders) {
        const QFileInfo dir(program.absoluteFilePath(folder));
        if (dir.isDir()) return QDir::cleanPath(dir.absoluteFilePath());
    }
    return {};
}

HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), helpFolder_(helpFolder) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Leaving the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(Shell::ProgramTitle() + QStringLiteral(" Help"));
    resize(760, 620);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    browser_->setOpenExternalLinks(true);

    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("HelpBack"));
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    forward->setObjectName(QStringLiteral("HelpForward"));
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("HelpContents"));
    auto* close = new QPushButton(QStringLiteral("Cl&ose"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(kContentsTopic); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

void HelpWindow::ShowTopic(const QString& topic) {
    QUrl url = HelpPageUrl(topic, helpFolder_);
    if (url.isEmpty()) url = HelpPageUrl(kContentsTopic, helpFolder_);
    if (!url.isEmpty()) browser_->setSource(url);
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::Source() const {
    return browser_->source();
}
