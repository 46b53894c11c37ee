// Korvale Vantoro, the desktop program.
#include "results/ReportMail.h"
#include "settings/Session.h"
#include "settings/SettingsStore.h"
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
    const StartupOptions options = ParseStartupArguments(app.arguments().mid(1));
    if (!options.Error.isEmpty()) {
        std::fprintf(stderr, "vantoro: %s\n", options.Error.toLocal8Bit().constData());
        return 2;
    }

    // The program-wide state and the services through which it reaches the person.
    QtMessageService messages;
    std::unique_ptr<ISettingsStore> store;
    if (options.SettingsPath.isEmpty())
        store = std::make_unique<QtSettingsStore>();
    else
        store = std::make_unique<QtSettingsStore>(options.SettingsPath);
    Session session(std::move(store), &messages);
    if (!session.StartupError.isEmpty()) {
        messages.Show(MessageKind::Error, session.StartupError, MessageButtons::Ok);
        return 1;
    }
    session.Settings.ProgramFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    QtFileDialogService fileDialogs;
    QtDesktopService desktop(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")));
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
