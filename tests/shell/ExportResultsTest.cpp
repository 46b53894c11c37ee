// File -> "Export Results…": the results of the active project as an Excel workbook.
#include "ShellFixture.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace {

using ExportResults = ShellTest;

// Looks the item up by its object name, so every test here depends on the menu item being named
// "ExportResults"; a missing item comes back as null, which the callers assert against.
QAction* ExportAction(MainWindow& window) {
    return window.findChild<QAction*>(QStringLiteral("ExportResults"));
}

// The name a screen reader hears for the File menu's item of `action`.
QString AccessibleNameInMenu(QMenu* menu, QAction* action) {
    // The action's place in menu->actions() is used as its accessible child index, so the check
    // relies on the menu's accessible children following the order of its actions.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    // Without an accessible interface the empty name fails the comparison in the test instead of
    // dereferencing null.
    if (!iface) return {};
    // The caller asserts that the menu holds the action before calling this, so indexOf never
    // yields -1 here.
    const int index = int(menu->actions().indexOf(action));
    QAccessibleInterface* item = iface->child(index);
    return item ? item->text(QAccessible::Name) : QString();
}

// The item's enabled state follows whether a project is open: off at start, on after opening, off
// again after closing.
TEST_F(ExportResults, TheFileMenuOffersItOnceAProjectIsActive) {
    Start();
    QAction* action = ExportAction(*form);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Export Results…"));
    QMenu* file = form->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->actions().contains(action));
    EXPECT_EQ(AccessibleNameInMenu(file, action), QStringLiteral("Export Results…"));
    EXPECT_FALSE(action->isEnabled());

    form->Open_Project_File(WriteProject(QStringLiteral("plant.KRVLEProj"), 1, 2, QStringLiteral("Plant")));
    EXPECT_TRUE(action->isEnabled());
    form->CloseProjectClick();
    EXPECT_FALSE(action->isEnabled());
}

// The save dialog proposes the project's base name with ".xlsx" (here "plant.KRVLEProj" gives
// "plant.xlsx") in the project's own folder.
TEST_F(ExportResults, WritesTheWorkbookWhereThePersonChose) {
    Start();
    const QString project = WriteProject(QStringLiteral("plant.KRVLEProj"), 1, 2, QStringLiteral("Plant"));
    form->Open_Project_File(project);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sheets")));

    // No extension typed: ".xlsx" is added.
    files.Answer(Path(QStringLiteral("sheets/plant results")));
    Trigger("ExportResults");
    const QString written = Path(QStringLiteral("sheets/plant results.xlsx"));
    {
        QFile f(written);
        // The number of messages shown is streamed into the failure, so a missing workbook also
        // reports whether an error was displayed instead.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Texts().size();
        // An .xlsx workbook is a zip archive, and a zip file begins with the bytes "PK", so this
        // checks that a real workbook was written.
        EXPECT_TRUE(f.read(2) == "PK");
    }
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(files.Requests()[0].title, QStringLiteral("Export Results"));
    EXPECT_EQ(files.Requests()[0].filter, QStringLiteral("Excel Workbook (*.xlsx)"));
    EXPECT_EQ(files.Requests()[0].proposedName, QStringLiteral("plant.xlsx"));
    EXPECT_EQ(files.Requests()[0].folder, QFileInfo(project).absolutePath());
    // It says where the workbook went, and opens nothing unless asked.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Information);
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::OkShowFolder);
    EXPECT_EQ(messages.LastText(),
              QStringLiteral("The results were exported to:\n") + QDir::toNativeSeparators(written));
    // No answer was queued for the message, so nothing is handed to the desktop.
    EXPECT_TRUE(desktop.urls.empty());
    // Only the messages are cleared; the file requests keep counting, so the second export's
    // request is at index 1.
    messages.Reset();

    // The next export starts where this one went; an existing file is replaced only on "Yes".
    const QDateTime before = QFileInfo(written).lastModified();
    // Answering with the exact existing path raises the overwrite question, and the queued "No"
    // cancels the export.
    files.Answer(written);
    messages.Answer(MessageResult::No);
    Trigger("ExportResults");
    EXPECT_EQ(files.Requests()[1].folder, Path(QStringLiteral("sheets")));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.LastText(),
              QStringLiteral("File already exists. Overwrite?\n\n") + QDir::toNativeSeparators(written));
    EXPECT_EQ(QFileInfo(written).lastModified(), before);
    // An unchanged timestamp and a single file in the folder show that nothing was written, not
    // even under another name.
    EXPECT_EQ(QDir(Path(QStringLiteral("sheets"))).entryList(QDir::Files), QStringList{"plant results.xlsx"});
}

// Typed without ".xlsx", the replace question is about the workbook really written; "Show in folder"
// hands its folder, never the workbook, to the desktop.
TEST_F(ExportResults, AsksAboutTheFinalNameAndShowsTheFolderWhenAsked) {
    Start();
    form->Open_Project_File(WriteProject(QStringLiteral("plant.KRVLEProj"), 1, 2));
    const QString workbook = Path(QStringLiteral("plant results.xlsx"));
    struct Case {
        const char* what;
        std::vector<MessageResult> answers;
        std::vector<QString> urls;
    };
    const std::vector<Case> cases = {
        {"replaced, OK", {MessageResult::Yes, MessageResult::Ok}, {}},
        {"replaced, Show in folder",
         {MessageResult::Yes, MessageResult::ShowFolder},
         {QUrl::fromLocalFile(dir.path()).toString()}},
    };
    for (const Case& c : cases) {
        messages.Reset();
        desktop.urls.clear();
        {
            QFile f(workbook);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        // The typed name has no extension, so the overwrite question must name "plant
        // results.xlsx", the file that already exists.
        files.Answer(Path(QStringLiteral("plant results")));
        // Answers are used in order: "Yes" to the overwrite question, then the second one to the
        // report that follows.
        for (MessageResult a : c.answers) messages.Answer(a);
        Trigger("ExportResults");
        ASSERT_EQ(messages.Messages().size(), 2u) << c.what;
        EXPECT_EQ(messages.Messages()[0].text,
                  QStringLiteral("File already exists. Overwrite?\n\n") + QDir::toNativeSeparators(workbook))
            << c.what;
        EXPECT_EQ(messages.Messages()[1].text,
                  QStringLiteral("The results were exported to:\n") + QDir::toNativeSeparators(workbook))
            << c.what;
        QFile f(workbook);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(2) == "PK") << c.what;
        // "Show in folder" passes the folder of the workbook as a file URL, while "OK" passes
        // nothing.
        EXPECT_EQ(desktop.urls, c.urls) << c.what;
        EXPECT_TRUE(desktop.programs.empty()) << c.what;
    }
}

TEST_F(ExportResults, SaysWhyAWorkbookCouldNotBeWritten) {
    Start();
    form->Open_Project_File(WriteProject(QStringLiteral("plant.KRVLEProj"), 1, 2));
    // The folder "missing" does not exist, so writing fails.
    const QString target = Path(QStringLiteral("missing/plant.xlsx"));
    files.Answer(target);
    Trigger("ExportResults");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
    // Only the start of the text is fixed; the reason after the last colon comes from the failed
    // write and is not checked.
    EXPECT_TRUE(messages.LastText().startsWith(
        QStringLiteral("The results could not be exported: cannot write ") + target + QStringLiteral(": ")))
        << messages.LastText().toStdString();
    // A failed export leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));

    // A project without systems has nothing to export.
    messages.Reset();
    // The project stays open, so the item is still enabled and can be triggered with no systems.
    session->Project.SetSystemCount(0);
    Trigger("ExportResults");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Project does not contain any systems."});
    // The request count stays at 1: the check for systems happens before any save dialog is shown.
    EXPECT_EQ(files.Requests().size(), 1u);
}

} // namespace
