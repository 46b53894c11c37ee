#include "shell/Startup.h"

#include "editing/ApplicationSelectionDialog.h"
#include "editing/ProjectForm.h"
#include "settings/Session.h"
#include "shell/AboutBox.h"
#include "shell/FormulaCalculatorDialog.h"
#include "shell/MainWindow.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/ProjectRecovery.h"
#include "shell/ProxyDialog.h"
#include "shell/UpdateCheck.h"

StartupOptions ParseStartupArguments(const QStringList& arguments) {
    StartupOptions options;
    const QString settings = QStringLiteral("--settings");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == settings) {
            if (i + 1 >= arguments.size()) {
                options.Error = QStringLiteral("--settings needs the path of a settings file");
                return options;
            }
            options.SettingsPath = arguments[++i];
        } else if (a.startsWith(settings + QLatin1Char('='))) {
            options.SettingsPath = a.mid(settings.size() + 1);
        } else {
            options.FileWords << a;
        }
    }
    return options;
}

QString BuildCommandLineFile(const QStringList& words) {
    return words.join(QLatin1Char(' '));
}

QString FatalErrorText(const QString& message) {
    return QStringLiteral("Exception Error: ") + message + QStringLiteral(" Program Aborted!");
}

void ReportFatalError(const QString& message, MessageService& messages,
                      const std::function<void()>& terminate) {
    messages.Show(MessageKind::Error, FatalErrorText(message), MessageButtons::Ok);
    if (terminate) terminate();
}

VantoroApplication::VantoroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void VantoroApplication::SetFatalErrorHandler(MessageService* messages, std::function<void()> terminate) {
    messages_ = messages;
    terminate_ = std::move(terminate);
}

bool VantoroApplication::notify(QObject* receiver, QEvent* event) {
    if (!messages_) return QApplication::notify(receiver, event);
    return RunGuarded([&] { return QApplication::notify(receiver, event); }, *messages_, terminate_);
}

ShellForms::ShellForms(Session& session) : session_(session) {
    secrets_ = std::make_unique<Updates::KeychainSecretStore>();
    updates_ = std::make_unique<NetworkUpdateChecker>(session);
    form1_ = std::make_unique<MainWindow>(session);
    recovery_ = std::make_unique<ProjectRecovery>(session, *form1_);
    proxy_ = new ProxyDialog(session, secrets_.get(), form1_.get());

    MainWindow& main = *form1_;
    main.SetAboutBox([this] { return &About(); });
    main.SetProjectForm([this]() -> IProjectForm* { return &FanForm(); });
    main.SetAppSel2([this] { return &AppSel2(); });
    main.SetUpdateChecker(updates_.get());
    updates_->SetWindow(&main);
    NetworkUpdateChecker* updates = updates_.get();
    ProxyDialog* proxy = proxy_;
    proxy->SetProxyTarget([updates](const QNetworkProxy& p) { updates->SetProxy(p); });
    main.SetProxySettingsLoader([proxy] { proxy->Load_Proxy_settings(); });
    main.SetProxyWindow([proxy] { proxy->ShowModal(); });
    main.SetProgramSetup([this] { Multip().ShowModal(); });
    main.SetFormulaCalculators([this] { Fm().ShowModal(); }, [this] { Fm2().ShowModal(); });
}

ShellForms::~ShellForms() = default;

AboutBox& ShellForms::About() {
    if (!aboutBox_) aboutBox_ = new AboutBox(session_, form1_.get());
    return *aboutBox_;
}

ProjectForm& ShellForms::FanForm() {
    if (fanForm_) return *fanForm_;
    fanForm_ = new ProjectForm(session_, form1_.get());
    MainWindow& main = *form1_;
    fanForm_->OnProjectNameChanged = [&main] { main.Update_Status_Panels(); };
    fanForm_->OnSaveProject = [&main] { main.btnSaveClick(); };
    fanForm_->OnSaveProjectAs = [&main] { main.SaveAsClick(); };
    fanForm_->OnCalculator = [&main] { main.BtnCalcClick(); };
    fanForm_->SetProgramSetupPage([this](const QString& page) { Multip().ShowAtPage(page); });
    // The main window asks the form for the project's name from now on.
    main.SetProjectForm(fanForm_);
    return *fanForm_;
}

ApplicationSelectionDialog& ShellForms::AppSel2() {
    if (!appSel2_) appSel2_ = new ApplicationSelectionDialog(session_, form1_.get());
    return *appSel2_;
}

ProgramSetupDialog& ShellForms::Multip() {
    if (multip_) return *multip_;
    multip_ = new ProgramSetupDialog(session_, form1_.get());
    ProxyDialog* proxy = proxy_;
    multip_->SetProxyWindow([proxy] { proxy->ShowModal(); });
    return *multip_;
}

FormulaCalculatorDialog& ShellForms::Fm() {
    if (!fm_) fm_ = new FormulaCalculatorDialog(session_, Formulas::UnitSystem::English, form1_.get());
    return *fm_;
}

FormulaCalculatorDialog& ShellForms::Fm2() {
    if (!fm2_) fm2_ = new FormulaCalculatorDialog(session_, Formulas::UnitSystem::Metric, form1_.get());
    return *fm2_;
}
