#include "shell/Startup.h"

#include "editing/ApplicationSelectionDialog.h"
#include "editing/ProjectForm.h"
#include "settings/Session.h"
#include "shell/AboutBox.h"
#include "shell/FormulaCalculatorDialog.h"
#include "shell/MainWindow.h"
#include "shell/ProgramSetupDialog.h"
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

ShellForms::ShellForms(Session& session) {
    secrets_ = std::make_unique<Updates::KeychainSecretStore>();
    updates_ = std::make_unique<NetworkUpdateChecker>(session);
    form1_ = std::make_unique<MainWindow>(session);
    aboutBox_ = new AboutBox(session, form1_.get());
    multip_ = new ProgramSetupDialog(session, form1_.get());
    fanForm_ = new ProjectForm(session, form1_.get());
    appSel2_ = new ApplicationSelectionDialog(session, form1_.get());
    proxy_ = new ProxyDialog(session, secrets_.get(), form1_.get());
    fm_ = new FormulaCalculatorDialog(session, Formulas::UnitSystem::English, form1_.get());
    fm2_ = new FormulaCalculatorDialog(session, Formulas::UnitSystem::Metric, form1_.get());

    MainWindow& main = *form1_;
    main.SetAboutBox(aboutBox_);
    main.SetProjectForm(fanForm_);
    main.SetAppSel2(appSel2_);
    main.SetUpdateChecker(updates_.get());
    updates_->SetWindow(&main);
    NetworkUpdateChecker* updates = updates_.get();
    ProxyDialog* proxy = proxy_;
    proxy->SetProxyTarget([updates](const QNetworkProxy& p) { updates->SetProxy(p); });
    main.SetProxySettingsLoader([proxy] { proxy->Load_Proxy_settings(); });
    main.SetProxyWindow([proxy] { proxy->ShowModal(); });
    multip_->SetProxyWindow([proxy] { proxy->ShowModal(); });
    fanForm_->OnProjectNameChanged = [&main] { main.Update_Status_Panels(); };
    fanForm_->OnSaveProject = [&main] { main.btnSaveClick(); };
    fanForm_->OnSaveProjectAs = [&main] { main.SaveAsClick(); };
    fanForm_->OnCalculator = [&main] { main.BtnCalcClick(); };
    ProgramSetupDialog* setup = multip_;
    main.SetProgramSetup([setup] { setup->ShowModal(); });
    fanForm_->SetProgramSetupPage([setup](const QString& page) { setup->ShowAtPage(page); });
    FormulaCalculatorDialog* fm = fm_;
    FormulaCalculatorDialog* fm2 = fm2_;
    main.SetFormulaCalculators([fm] { fm->ShowModal(); }, [fm2] { fm2->ShowModal(); });
}

ShellForms::~ShellForms() = default;
