#pragma once

// Program start: the command line, the windows created once for the whole run, and the last
// resort for an error that nothing else handled.

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class NetworkUpdateChecker;
class ProxyDialog;
namespace Updates {
class ISecretStore;
}
class MessageService;
class Session;
class AboutBox;
class ApplicationSelectionDialog;
class MainWindow;
class ProjectForm;
class ProgramSetupDialog;
class ProjectRecovery;
class FormulaCalculatorDialog;

struct StartupOptions {
    QString SettingsPath;  // --settings PATH: an INI file instead of the user's own store
    QStringList FileWords; // everything else: the words of a project file's path
    QString Error;         // set when the command line cannot be used
};

StartupOptions ParseStartupArguments(const QStringList& arguments);

// The words joined by single blanks, so that a path with blanks given without quotes arrives whole.
QString BuildCommandLineFile(const QStringList& words);

// "Exception Error: " + message + " Program Aborted!"
QString FatalErrorText(const QString& message);

// Shows FatalErrorText(message) as an error box, then calls `terminate`.
void ReportFatalError(const QString& message, MessageService& messages,
                      const std::function<void()>& terminate);

// Runs `work`. An error escaping it is shown as a fatal error and `terminate` is called.
template <class Work>
bool RunGuarded(Work&& work, MessageService& messages, const std::function<void()>& terminate) {
    QString message;
    try {
        return work();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error.");
    }
    ReportFatalError(message, messages, terminate);
    return false;
}

// The application whose event delivery is guarded by RunGuarded once a handler is set.
class VantoroApplication : public QApplication {
public:
    VantoroApplication(int& argc, char** argv);
    void SetFatalErrorHandler(MessageService* messages, std::function<void()> terminate);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageService* messages_ = nullptr;
    std::function<void()> terminate_;
};

// The windows of the run and their wiring to the main window. The main window, the update checker
// and the proxy dialog (which holds the proxy settings loaded at start) exist from the start; every
// other window is built when it is first opened or asked for here, and then lives for the run.
class ShellForms {
public:
    explicit ShellForms(Session& session);
    ~ShellForms();

    MainWindow& Form1() { return *form1_; }
    AboutBox& About();
    ProjectForm& FanForm();
    ApplicationSelectionDialog& AppSel2();
    ProgramSetupDialog& Multip();
    FormulaCalculatorDialog& Fm();
    FormulaCalculatorDialog& Fm2();
    ProxyDialog& Proxy() { return *proxy_; }
    NetworkUpdateChecker& UpdateChecker() { return *updates_; }

private:
    Session& session_;
    std::unique_ptr<Updates::ISecretStore> secrets_;
    std::unique_ptr<NetworkUpdateChecker> updates_;
    std::unique_ptr<MainWindow> form1_;
    std::unique_ptr<ProjectRecovery> recovery_;     // the recovery copy of unsaved work
    AboutBox* aboutBox_ = nullptr;                  // owned by the main window
    ProgramSetupDialog* multip_ = nullptr;          // owned by the main window
    ProjectForm* fanForm_ = nullptr;                // owned by the main window
    ApplicationSelectionDialog* appSel2_ = nullptr; // owned by the main window
    ProxyDialog* proxy_ = nullptr;                  // owned by the main window
    FormulaCalculatorDialog* fm_ = nullptr;         // owned by the main window
    FormulaCalculatorDialog* fm2_ = nullptr;        // owned by the main window
};
