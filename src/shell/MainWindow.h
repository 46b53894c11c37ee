#pragma once

// The main window: menus, toolbar and status bar, the start-up sequence once it is shown, and
// the life of the active project (new, open, save, save as, close, recent files, exit). It owns
// no project data: the session holds the project state and the project form edits it.

#include "shell/Calculator.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class IProjectForm;
class IUpdateChecker;
class QAction;
class QDialog;
class QLabel;
class QTimer;
class Session;
class AboutBox;
class ApplicationSelectionDialog;
class LinkLabel;
class SplashScreen;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Shows a modal dialog and gives its result; the default runs the dialog's own event loop.
    using DialogRunner = std::function<int(QDialog&)>;

    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after the main window, in the order the program creates them: given
    // built, or as a function that builds each when it is first needed, so that start-up does not
    // wait for windows the person may never open.
    void SetAboutBox(AboutBox* about) { about_ = about; }
    void SetAboutBox(std::function<AboutBox*()> build) { buildAbout_ = std::move(build); }
    void SetProjectForm(IProjectForm* form) { projectForm_ = form; }
    void SetProjectForm(std::function<IProjectForm*()> build) { buildProjectForm_ = std::move(build); }
    void SetAppSel2(ApplicationSelectionDialog* dialog) { appSel2_ = dialog; }
    void SetAppSel2(std::function<ApplicationSelectionDialog*()> build) { buildAppSel2_ = std::move(build); }
    void SetUpdateChecker(IUpdateChecker* checker) { updates_ = checker; }
    void SetSplash(SplashScreen* splash);
    // The Program Setup window; until one is given its menu item stays disabled.
    void SetProgramSetup(std::function<void()> show);
    // The two formula calculators; until they are given their menu items stay disabled.
    void SetFormulaCalculators(std::function<void()> english, std::function<void()> metric);
    // The proxy settings window offered by the first-run question.
    void SetProxyWindow(std::function<void()> show) { showProxy_ = std::move(show); }
    // Loads the proxy settings at show, after the program settings.
    void SetProxySettingsLoader(std::function<void()> load) { loadProxy_ = std::move(load); }
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    void SetExecutableFinder(ExecutableFinder find) { findExecutable_ = std::move(find); }
    // The command-line arguments joined by single blanks.
    void SetCommandLineFile(const QString& file) { commandLineFile_ = file; }
    // Told whenever the status bar is brought up to date: after a project is opened, saved or closed.
    void SetProjectStateWatcher(std::function<void()> watch) { projectStateChanged_ = std::move(watch); }
    // Asked once at start, before a file named on the command line; true when it opened a project.
    void SetRecoveryOffer(std::function<bool()> offer) { offerRecovery_ = std::move(offer); }
    // Shows a project just loaded from a recovery copy, with unsaved changes and the file name it had;
    // Save As first when `saveAs`.
    void ShowRecoveredProject(bool saveAs);

    // Used by the other windows.
    void Update_Status_Panels();
    void GetHelp(const QString& topic);
    bool Confirm_Close_Project();

    // Commands.
    void NewProjectClick();
    void ActiveProjectClick();
    void OpenfilebuttonClick();
    // True once the project is written; false when the save was refused, cancelled or failed.
    bool btnSaveClick();
    bool SaveAsClick();
    void CloseProjectClick();
    void ExportResultsClick();
    void ProgramSetupClick();
    void HISClick(int n); // recent file 1..4
    void QuitClick();
    void BtnCalcClick();
    void Contents1Click();
    void btnHomePageClick();
    void STATUSPANEL4Click();
    void About1Click();
    void Formular2Click();     // the formulas in English units
    void dxBarButton16Click(); // the formulas in metric units

    // Timers.
    void SplashTimerTimer();
    void Timer1Timer();
    void CheckUpdateStartTimerTimer();
    void FlashTimerTimer();

    void Open_Project_File(const QString& file);
    void Add_To_History(const QString& file);
    void Refresh_History_Menu();
    void Set_Dialog_Folders(const QString& file);

    // The initial folders of the open and the save dialog.
    QString OpenFolder() const { return openFolder_; }
    QString SaveFolder() const { return saveFolder_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Save and Save As need an active project with at least one system.
    bool CanSaveProject();
    void FormCreate();
    void FormShow();
    void FormResize();
    void BuildMenus();
    void BuildStatusBar();
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut,
                       void (MainWindow::*handler)());
    void StartUpdateNotice();
    void ShowCheckingNotice();
    // Shows the project just opened (a single- or a multi-system project); the open dialog also
    // puts its file first in the recent files.
    void ShowOpenedProject(const QString& file, bool addToHistory);
    int RunDialog(QDialog& dialog);
    // The project form, the application selection and the about box, built at their first use.
    IProjectForm* ProjectWindow();
    ApplicationSelectionDialog* AppSel2();
    AboutBox* About();

    Session& session_;
    IProjectForm* projectForm_ = nullptr;
    ApplicationSelectionDialog* appSel2_ = nullptr;
    AboutBox* about_ = nullptr;
    IUpdateChecker* updates_ = nullptr;
    std::function<IProjectForm*()> buildProjectForm_;
    std::function<ApplicationSelectionDialog*()> buildAppSel2_;
    std::function<AboutBox*()> buildAbout_;
    QPointer<SplashScreen> splash_;
    std::function<void()> programSetup_;
    std::function<void()> showProxy_;
    std::function<void()> loadProxy_;
    DialogRunner runDialog_;
    ExecutableFinder findExecutable_;
    QString commandLineFile_;
    std::function<void()> projectStateChanged_;
    std::function<bool()> offerRecovery_;
    QString openFolder_, saveFolder_;
    QString exportFolder_; // where the last workbook went, for this run
    bool shown_ = false;

    QWidget* image2_ = nullptr;
    LinkLabel* url_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QLabel* statusPanel2_ = nullptr;
    QLabel* statusPanel3_ = nullptr;
    QLabel* statusPanel4_ = nullptr;
    std::array<QAction*, 4> his_{};
    QAction* programSetupAction_ = nullptr;
    QAction* exportResultsAction_ = nullptr;
    QAction* formulasEnglishAction_ = nullptr;
    QAction* formulasMetricAction_ = nullptr;
    std::function<void()> formulasEnglish_, formulasMetric_;
    QTimer* splashTimer_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* checkUpdateStartTimer_ = nullptr;
    QTimer* flashTimer_ = nullptr;
};
