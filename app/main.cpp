// Korvale Vantoro, the desktop program.
#include "report/ReportMail.h"
#include "settings/Session.h"
#include "settings/SettingsStore.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/QtServices.h"
#include "shell/ShellTexts.h"
#include "shell/SplashScreen.h"
#include "shell/Startup.h"

#include <QDir>
#include <QPointer>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    VantoroApplication app(argc, argv);
    // Ties the windows to the installed desktop entry (its name and icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("vantoro"));
    const StartupOptions options = ParseStartupArguments(app.arguments().mid(1));
    if (!options.Error.isEmpty()) {
        std::fprintf(stderr, "vantoro: %s\n", options.Error.toLocal8Bit().constData());
        return 2;
    }

    // The program-wide state and the services through which it reaches the person.
    QtMessageService messages;
    auto store = options.SettingsPath.isEmpty() ? std::make_unique<QtSettingsStore>()
                                                : std::make_unique<QtSettingsStore>(options.SettingsPath);
    const QString settingsProblem = store->Problem();
    Session session(std::move(store), &messages);
    if (!session.StartupError.isEmpty()) {
        messages.Show(MessageKind::Error, session.StartupError, MessageButtons::Ok);
        return 1;
    }
    // Said before anything else asks, so that the first-run question is not taken for a lost store.
    if (!settingsProblem.isEmpty()) messages.Show(MessageKind::Warning, settingsProblem, MessageButtons::Ok);
    session.Settings.ProgramFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    QtFileDialogService fileDialogs;
    // Help pages beside the program (a copy that travels as a folder) or where the installation
    // put them; without either, the pages built into the program.
    QtDesktopService desktop(
        FindHelpFolder(QCoreApplication::applicationDirPath(),
                       {QStringLiteral("help"), QStringLiteral(VANTORO_HELP_FROM_PROGRAM)}));
    // The report reaches the mail program through xdg-email.
    XdgMailDesktopService desktopWithMail(desktop);
    session.SetFileDialogs(&fileDialogs);
    session.SetDesktop(&desktopWithMail);

    // Freed by the main window two seconds after it is shown, or here if the program ends sooner.
    QPointer<SplashScreen> splash = new SplashScreen;
    splash->show();
    app.processEvents();
    const QString commandLineFile = BuildCommandLineFile(options.FileWords);

    QCoreApplication::setApplicationName(Shell::ProgramTitle());

    ShellForms forms(session);
    MainWindow& main = forms.Form1();
    main.SetSplash(splash);
    main.SetCommandLineFile(commandLineFile);
    if (const QScreen* screen = main.screen()) {
        QRect frame(QPoint(), main.size());
        frame.moveCenter(screen->availableGeometry().center());
        main.move(frame.topLeft());
    }

    // From here on an error that escapes is shown and ends the program at once.
    app.SetFatalErrorHandler(&messages, [&session] {
        session.Store().Flush();
        std::_Exit(EXIT_FAILURE);
    });
    main.show();
    const int result = app.exec();
    delete splash;
    return result;
}
