// The installed tree and the Debian package as the desktop and Debian read them: the programs, the
// help pages, the menu entry, the project file type and the icons where the desktop and the program
// look for them; the package's control data and contents.
#include "shell/HelpWindow.h"
#include "shell/Startup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The icon name is the type text with its slash replaced by a dash, and it is the name the
// file-type icon is installed under.
const QString kMimeType = QStringLiteral("application/x-korvale-vantoro-project");
const QString kMimeIcon = QStringLiteral("application-x-korvale-vantoro-project");
// Paths relative to the install prefix, resolved through Installed().
const QString kDesktopFile = QStringLiteral("share/applications/vantoro.desktop");
const QString kMimeFile = QStringLiteral("share/mime/packages/vantoro.xml");
const QString kHelpFolder = QStringLiteral("share/vantoro/help");

// ExitCode stays -1 when the tool is missing, times out or ends abnormally, so a check for exit
// code 0 fails in each of those cases too.
struct ToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// A tool from the PATH; one that is missing or does not finish within two minutes fails the test.
ToolRun Tool(const QString& tool, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    ToolRun run;
    // Found through QStandardPaths, so the PATH the test runs with decides which copy of the tool
    // is used.
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed";
        return run;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << tool.toStdString() << " did not finish";
        return run;
    }
    // A crash keeps the -1 exit code, though the output read so far is still returned for the
    // failure message.
    if (process.exitStatus() == QProcess::NormalExit) run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// VANTORO_INSTALL_PREFIX, VANTORO_SOURCE_DIR and the other VANTORO_ macros are string macros
// defined outside this file.
QString Installed(const QString& relative) {
    return QDir(QStringLiteral(VANTORO_INSTALL_PREFIX)).filePath(relative);
}

QString Source(const QString& relative) {
    return QDir(QStringLiteral(VANTORO_SOURCE_DIR)).filePath(relative);
}

// A missing or unreadable file reads as empty, so callers check that the file exists before
// comparing contents.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `root`, relative to it, sorted.
QStringList FilesUnder(const QString& root) {
    QStringList files;
    // Hidden and system files are included so no stray file escapes the comparison; directories
    // themselves are not listed.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    // Sorted so the list can be compared directly with a sorted expected list.
    files.sort();
    return files;
}

// The [Desktop Entry] group of a desktop file, key -> value.
QMap<QString, QString> DesktopEntry(const QString& path) {
    QMap<QString, QString> entry;
    // Keys are collected only inside [Desktop Entry]; any later group header switches collection
    // off again.
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(ReadAll(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QStringLiteral("[Desktop Entry]");
        } else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#'))) {
            // Split at the first '=' so a value containing '=' stays whole; a repeated key keeps
            // its last value.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            entry.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return entry;
}

QStringList Items(const QString& list) {
    // Desktop-file lists end with ';', so empty parts are dropped: "Office;Engineering;" gives two
    // items.
    return list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// A copy of one installed file at the same relative place in `root`.
bool CopyInto(const QString& root, const QString& relative) {
    const QString target = QDir(root).filePath(relative);
    // Parent folders are created first; QFile::copy does not overwrite, so an existing target
    // makes the copy fail.
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(Installed(relative), target);
}

TEST(InstalledTree, EveryFileIsWhereTheDesktopAndTheProgramLookForIt) {
    struct Expected {
        QString path;
        QString source; // the file it is a copy of; empty for a program
    };
    // Six fixed entries: the two programs, and the packaging files, which are compared byte for
    // byte with their sources. The loop below adds every .html and .css help page. The final
    // comparison with FilesUnder makes this list exhaustive.
    QList<Expected> expected = {
        {QStringLiteral("bin/vantoro"), {}},
        {QStringLiteral("bin/vantoro-cli"), {}},
        {kDesktopFile, Source(QStringLiteral("packaging/vantoro.desktop"))},
        {kMimeFile, Source(QStringLiteral("packaging/vantoro.xml"))},
        {QStringLiteral("share/icons/hicolor/scalable/apps/vantoro.svg"),
         Source(QStringLiteral("packaging/vantoro.svg"))},
        {QStringLiteral("share/icons/hicolor/scalable/mimetypes/") + kMimeIcon + QStringLiteral(".svg"),
         Source(QStringLiteral("packaging/") + kMimeIcon + QStringLiteral(".svg"))},
    };
    const QDir help(Source(QStringLiteral("help")));
    for (const QString& page :
         help.entryList({QStringLiteral("*.html"), QStringLiteral("*.css")}, QDir::Files))
        expected.append({kHelpFolder + QLatin1Char('/') + page, help.filePath(page)});
    // Six fixed entries plus at least three help pages, so an empty or misplaced help source
    // folder cannot make the check pass trivially.
    ASSERT_GT(expected.size(), 8);

    QStringList paths;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path.toStdString());
        paths << e.path;
        const QFileInfo file(Installed(e.path));
        ASSERT_TRUE(file.isFile());
        // Programs must be executable and copied files must not be, so a wrong mode either way
        // fails.
        if (e.source.isEmpty()) {
            EXPECT_TRUE(file.isExecutable());
        } else {
            EXPECT_FALSE(file.isExecutable());
            EXPECT_EQ(ReadAll(file.filePath()), ReadAll(e.source));
        }
    }
    // Nothing else: no library, header or test slips into the tree.
    paths.sort();
    EXPECT_EQ(FilesUnder(Installed({})), paths);
}

TEST(InstalledTree, TheInstalledProgramFindsItsHelpPages) {
    // The second entry is resolved from the program folder. The "installed only" case shows it
    // must reach share/vantoro/help.
    const QStringList folders = {QStringLiteral("help"), QStringLiteral(VANTORO_HELP_FROM_PROGRAM)};
    // FindHelpFolder's result is expected in cleaned form, without redundant separators or dot
    // segments.
    const QString installedHelp = QDir::cleanPath(Installed(kHelpFolder));
    const QString folder = FindHelpFolder(Installed(QStringLiteral("bin")), folders);
    EXPECT_EQ(folder, installedHelp);
    EXPECT_EQ(HelpPageUrl(QStringLiteral("Step_3"), folder),
              QUrl::fromLocalFile(installedHelp + QStringLiteral("/Step_3.html")));

    // A help folder beside the program (a copy that travels as one folder) comes first.
    struct Case {
        const char* name;
        QStringList folders;
        const char* found;
    } cases[] = {
        {"installed only", {QStringLiteral("share/vantoro/help")}, "share/vantoro/help"},
        {"beside and installed",
         {QStringLiteral("bin/help"), QStringLiteral("share/vantoro/help")},
         "bin/help"},
        {"neither", {}, ""},
    };
    // Each case builds a fresh tree holding bin and only the listed folders. It then expects the
    // first existing candidate, or an empty string when neither candidate exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
        for (const QString& f : c.folders) ASSERT_TRUE(QDir(root.path()).mkpath(f));
        const QString expect =
            *c.found ? QDir(root.path()).filePath(QString::fromLatin1(c.found)) : QString();
        EXPECT_EQ(FindHelpFolder(QDir(root.path()).filePath(QStringLiteral("bin")), folders), expect);
    }
}

TEST(InstalledTree, DesktopEntryIsValidAndOpensAProjectFileAsOneArgument) {
    const ToolRun validate = Tool(QStringLiteral("desktop-file-validate"), {Installed(kDesktopFile)});
    // desktop-file-validate must exit 0 and print nothing, so warnings fail the test as well as
    // errors.
    EXPECT_EQ(validate.ExitCode, 0);
    EXPECT_EQ((validate.Out + validate.Err).toStdString(), "");

    const QMap<QString, QString> entry = DesktopEntry(Installed(kDesktopFile));
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Name")), QStringLiteral("Korvale Vantoro"));
    const QStringList categories = Items(entry.value(QStringLiteral("Categories")));
    EXPECT_TRUE(categories.contains(QStringLiteral("Office")));
    EXPECT_TRUE(categories.contains(QStringLiteral("Engineering")));
    EXPECT_TRUE(Items(entry.value(QStringLiteral("MimeType"))).contains(kMimeType));
    // The Icon key names a theme icon without its extension, resolved against the installed
    // scalable apps folder.
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/") +
                                            entry.value(QStringLiteral("Icon")) + QStringLiteral(".svg"))));

    // The installed program, with the one file the file manager opened in place of %f (never %F:
    // the program would join several files into one path).
    QStringList exec = entry.value(QStringLiteral("Exec")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Exactly the program and one field code; any wrapper or extra argument breaks this split.
    ASSERT_EQ(exec.size(), 2);
    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("bin/") + exec[0])).isExecutable());
    EXPECT_EQ(exec[1], QStringLiteral("%f"));
    // A path with a double space and spaces in its names. It is one argument, and after startup
    // parsing and rejoining it must come back unchanged.
    const QString file = QStringLiteral("/home/a/My  Projects/Boiler feed.KRVLEProj");
    exec[1] = file;
    EXPECT_EQ(BuildCommandLineFile(ParseStartupArguments(exec.mid(1)).FileWords), file);

    // The desktop's association cache names the entry as the handler of project files.
    QTemporaryDir root;
    // The cache is built in a temporary copy, so the system's applications folder is not written
    // to.
    ASSERT_TRUE(CopyInto(root.path(), kDesktopFile));
    const QString applications = QDir(root.path()).filePath(QStringLiteral("share/applications"));
    const ToolRun update = Tool(QStringLiteral("update-desktop-database"), {applications});
    ASSERT_EQ(update.ExitCode, 0) << update.Err.toStdString();
    const QString cache =
        QString::fromUtf8(ReadAll(QDir(applications).filePath(QStringLiteral("mimeinfo.cache"))));
    // mimeinfo.cache lists each type as type=desktop-file;.
    EXPECT_TRUE(cache.contains(kMimeType + QStringLiteral("=vantoro.desktop;"))) << cache.toStdString();
}

TEST(InstalledTree, ProjectFilesAreTheirOwnTypeWithTheirOwnIcon) {
    const ToolRun lint = Tool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Installed(kMimeFile)});
    EXPECT_EQ(lint.ExitCode, 0);
    EXPECT_EQ(lint.Err.toStdString(), "");

    QTemporaryDir root;
    ASSERT_TRUE(CopyInto(root.path(), kMimeFile));
    const QString mime = QDir(root.path()).filePath(QStringLiteral("share/mime"));
    // The new database is searched first, by update-mime-database and by Qt as its file dialogs do.
    QDir(root.path()).mkpath(QStringLiteral("home"));
    // qputenv changes this process's environment, which the tools started afterwards take through
    // the default systemEnvironment. /usr/share stays listed so the base types the new type
    // inherits from remain known.
    qputenv("XDG_DATA_HOME", QDir(root.path()).filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv(
        "XDG_DATA_DIRS",
        (QDir(root.path()).filePath(QStringLiteral("share")) + QStringLiteral(":/usr/share")).toLocal8Bit());
    // The database as the shared-mime-info trigger builds it; it warns of anything it cannot use.
    const ToolRun update = Tool(QStringLiteral("update-mime-database"), {mime});
    // update-mime-database must finish silently; any warning printed fails the test.
    EXPECT_EQ(update.ExitCode, 0);
    EXPECT_EQ((update.Out + update.Err).toStdString(), "");
    const QStringList globs = QString::fromUtf8(ReadAll(QDir(mime).filePath(QStringLiteral("globs2"))))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // globs2 lines read weight:type:pattern; the lower-case pattern with the default weight 50 is
    // expected.
    EXPECT_TRUE(globs.contains(QStringLiteral("50:") + kMimeType + QStringLiteral(":*.krvleproj")))
        << globs.join(QLatin1Char('\n')).toStdString();

    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(kMimeType);
    ASSERT_TRUE(type.isValid());
    // The comment, icon name and text/plain parent are read from the temporary database built from
    // the installed XML.
    EXPECT_EQ(type.comment(), QStringLiteral("Korvale Vantoro project"));
    EXPECT_EQ(type.iconName(), kMimeIcon);
    EXPECT_TRUE(type.inherits(QStringLiteral("text/plain")));
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("share/icons/hicolor/scalable/mimetypes/") +
                                            type.iconName() + QStringLiteral(".svg"))));

    struct Case {
        const char* name;    // the file's name
        const char* content; // a file of tests/data, or nothing: by name alone
        bool project;
    } cases[] = {
        {"Boiler feed.KRVLEProj", nullptr, true},
        {"boiler.krvleproj", nullptr, true},
        {"boiler.KRVLEProj.bak", nullptr, false},
        // By content, as for an attachment saved without its name: the files the program writes
        // carry their type line; older files do not, and stay plain text.
        {"project", "three_systems.KRVLEProj", true},
        {"older", "older_single_system.KRVLEProj", false},
    };
    // Name cases match by extension alone. The mixed-case name matches, and a trailing .bak does
    // not. Content cases copy a sample from tests/data under a name without an extension, so only
    // the content can decide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(root.path()).filePath(QString::fromUtf8(c.name));
        QMimeType found;
        if (c.content) {
            ASSERT_TRUE(
                QFile::copy(Source(QStringLiteral("tests/data/") + QString::fromLatin1(c.content)), path));
            found = db.mimeTypeForFile(path, QMimeDatabase::MatchContent);
        } else {
            found = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        }
        EXPECT_EQ(found.name() == kMimeType, c.project) << found.name().toStdString();
    }
}

TEST(InstalledTree, IconsDrawFromTheIconTheme) {
    // The installed tree first; the system's hicolor theme gives the theme's folder list.
    QIcon::setThemeSearchPaths(
        {Installed(QStringLiteral("share/icons")), QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    for (const QString& name : {QStringLiteral("vantoro"), kMimeIcon}) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = QIcon::fromTheme(name);
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(64, 64).toImage();
        ASSERT_EQ(image.size(), QSize(64, 64));
        // Drawn, not an empty square: the middle is covered and the corners are left clear.
        EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

        // The program icon lives under apps, the file-type icon under mimetypes.
        const QString kind = name == kMimeIcon ? QStringLiteral("mimetypes") : QStringLiteral("apps");
        QSvgRenderer svg(Installed(QStringLiteral("share/icons/hicolor/scalable/%1/%2.svg").arg(kind, name)));
        ASSERT_TRUE(svg.isValid());
        // Both SVGs are drawn on a 128 by 128 view box.
        EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 128, 128));
    }
}

// The one package the build made.
QString PackageFile() {
    const QDir dir(QStringLiteral(VANTORO_PACKAGE_DIR));
    const QStringList debs = dir.entryList({QStringLiteral("*.deb")}, QDir::Files);
    // No .deb, or several, fails here; with several the first is still returned so the later
    // checks can run.
    EXPECT_EQ(debs.size(), 1) << debs.join(QLatin1Char(' ')).toStdString();
    return debs.isEmpty() ? QString() : dir.filePath(debs.first());
}

// The control fields that `dpkg-deb -I` shows.
QMap<QString, QString> ControlFields(const QString& info) {
    QMap<QString, QString> fields;
    // dpkg-deb -I indents each control field by one space. Continuation lines of long fields have
    // a deeper indent and do not match.
    static const QRegularExpression field(QStringLiteral("^ ([A-Za-z-]+): (.*)$"));
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = field.match(line);
        if (m.hasMatch()) fields.insert(m.captured(1), m.captured(2).trimmed());
    }
    return fields;
}

// "libc6 (>= 2.34), libqt6core6 (>= 6.4.0) | x" -> {libc6, libqt6core6, x}
QSet<QString> PackageNames(const QString& relation) {
    QSet<QString> names;
    static const QRegularExpression separator(QStringLiteral("[,|]"));
    for (const QString& part : relation.split(separator, Qt::SkipEmptyParts))
        names.insert(part.trimmed().section(QLatin1Char(' '), 0, 0));
    // A part holding only blanks leaves an empty name, removed here.
    names.remove({});
    return names;
}

TEST(Package, ControlDataDependsOnThePackageOfEveryLibraryTheProgramsLink) {
    const QString deb = PackageFile();
    ASSERT_FALSE(deb.isEmpty());
    const ToolRun info = Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), deb});
    ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
    const QMap<QString, QString> control = ControlFields(info.Out);
    EXPECT_EQ(control.value(QStringLiteral("Package")), QStringLiteral("vantoro"));
    EXPECT_EQ(control.value(QStringLiteral("Version")), QStringLiteral(VANTORO_VERSION));
    EXPECT_EQ(control.value(QStringLiteral("Architecture")),
              Tool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).Out.trimmed());
    EXPECT_FALSE(control.value(QStringLiteral("Maintainer")).isEmpty());
    // The desktop's databases are refreshed by the triggers of the packages that own them.
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
        EXPECT_FALSE(info.Out.contains(QString::fromLatin1(script))) << script;

    const QSet<QString> depends = PackageNames(control.value(QStringLiteral("Depends")));
    // Development packages must not be run-time dependencies.
    for (const QString& name : depends)
        EXPECT_FALSE(name.endsWith(QStringLiteral("-dev"))) << name.toStdString();

    QTemporaryDir root;
    ASSERT_EQ(Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.path()}).ExitCode, 0);
    // objdump -p prints one NEEDED line for each shared library a program links directly.
    static const QRegularExpression needed(QStringLiteral("^\\s*NEEDED\\s+(\\S+)$"));
    QSet<QString> libraries;
    for (const char* program : {"usr/bin/vantoro", "usr/bin/vantoro-cli"}) {
        const ToolRun dump =
            Tool(QStringLiteral("objdump"),
                 {QStringLiteral("-p"), QDir(root.path()).filePath(QString::fromLatin1(program))});
        ASSERT_EQ(dump.ExitCode, 0) << dump.Err.toStdString();
        for (const QString& line : dump.Out.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = needed.match(line);
            if (m.hasMatch()) libraries.insert(m.captured(1));
        }
    }
    // More than five libraries, so a parse that found nothing cannot pass.
    ASSERT_GT(libraries.size(), 5);

    // Who installed each library here: "libqt6core6:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6";
    // a library no package owns fails too, as it would on another machine.
    QStringList patterns;
    for (const QString& library : libraries) patterns << QStringLiteral("*/") + library;
    const ToolRun owners = Tool(QStringLiteral("dpkg"), QStringList{QStringLiteral("-S")} + patterns);
    // dpkg -S exits non-zero when some pattern has no owner, so an unowned library fails here as
    // well as below.
    EXPECT_EQ(owners.ExitCode, 0) << owners.Err.toStdString();
    QSet<QString> listed;
    for (const QString& line : owners.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The library is the file part after the last ": ". The owners before the first ": " may
        // be several, comma-separated and each followed by :arch, which is cut before the lookup
        // in Depends.
        const QString library = QFileInfo(line.section(QStringLiteral(": "), -1)).fileName();
        for (const QString& owner : line.section(QStringLiteral(": "), 0, 0).split(QStringLiteral(", ")))
            if (depends.contains(owner.section(QLatin1Char(':'), 0, 0))) listed.insert(library);
    }
    // Every linked library must be owned by a package named in Depends, alternatives included.
    for (const QString& library : libraries)
        EXPECT_TRUE(listed.contains(library)) << library.toStdString() << " comes from no package of "
                                              << control.value(QStringLiteral("Depends")).toStdString();
}

TEST(Package, HoldsTheInstalledTreeUnderUsr) {
    const QString deb = PackageFile();
    ASSERT_FALSE(deb.isEmpty());
    const ToolRun contents = Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.ExitCode, 0) << contents.Err.toStdString();
    // "-rwxr-xr-x root/root   123456 2026-12-13 10:00 ./usr/bin/vantoro"
    static const QRegularExpression entry(QStringLiteral("^(\\S+) (\\S+) .* \\./(.*)$"));
    QStringList files;
    for (const QString& line : contents.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = entry.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        SCOPED_TRACE(line.toStdString());
        // Every entry must belong to root.
        EXPECT_EQ(m.captured(2), QStringLiteral("root/root"));
        const QString mode = m.captured(1);
        const QString path = m.captured(3);
        // Directories need only the standard mode; their paths are not compared.
        if (mode.startsWith(QLatin1Char('d'))) {
            EXPECT_EQ(mode, QStringLiteral("drwxr-xr-x"));
            continue;
        }
        ASSERT_TRUE(path.startsWith(QStringLiteral("usr/")));
        // Stripping "usr/" leaves paths relative to the prefix, which must match the installed
        // tree exactly.
        files << path.mid(4);
        // Only files under usr/bin may be executable.
        EXPECT_EQ(mode, path.startsWith(QStringLiteral("usr/bin/")) ? QStringLiteral("-rwxr-xr-x")
                                                                    : QStringLiteral("-rw-r--r--"));
    }
    files.sort();
    EXPECT_EQ(files, FilesUnder(Installed({})));
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the icon tests draw without a display, unless the caller already
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication must exist before icons are drawn to pixmaps, and it lives for the whole
    // test run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
