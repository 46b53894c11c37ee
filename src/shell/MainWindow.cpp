#include "shell/MainWindow.h"

#include "editing/ApplicationSelectionDialog.h"
#include "editing/FormWidgets.h"
#include "editing/ProjectFormInterface.h"
#include "files/ProjectFile.h"
#include "files/ProjectFileOpen.h"
#include "report/ReportExport.h"
#include "report/ReportRun.h"
#include "results/ResultsWorkbook.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"
#include "shell/AboutBox.h"
#include "shell/AutoUpdateSelectionDialog.h"
#include "shell/FileFilter.h"
#include "shell/LinkLabel.h"
#include "shell/Pictures.h"
#include "shell/ShellTexts.h"
#include "shell/SplashScreen.h"
#include "shell/UpdateCheck.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kHistory = QStringLiteral("FHIS");
const QString kProjectExtension = QStringLiteral("KRVLEProj");
const QString kCheckingForUpdates = QStringLiteral("Checking for updates...");
const QString kUpdateAvailable = QStringLiteral("Update Available");
const QString kNoProjectActive = QStringLiteral(
    "There is currently no project active. Start a new project by clicking on the \"New Project\" button.");
const QString kProjectSaved = QStringLiteral("Project Saved!");
constexpr int kNameShown = 32; // characters of the project name in the status bar

// The backdrop picture that fills the client area.
class ShellPicture : public QWidget {
public:
    explicit ShellPicture(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Image2"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintBackdrop(p, rect());
    }
};

// ".txt" of "/a/b/c.txt"; empty when the file name has no dot.
QString FileExtension(const QString& path) {
    const qsizetype nameStart =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? path.mid(dot) : QString();
}

// The project file Save As writes for the chosen name: that name with the program's extension. An
// existing file whose extension differs from it only in letter case is the file the person means
// (on Windows it is the same file), so it is asked about and written rather than given a sibling:
// the person's own spelling first, then the program's, then any other.
QString SaveAsTarget(const QString& chosen) {
    const QString extension = FileExtension(chosen);
    const QString wanted = QStringLiteral(".") + kProjectExtension;
    const QString file = chosen.left(chosen.size() - extension.size()) + wanted;
    if (extension.compare(wanted, Qt::CaseInsensitive) == 0 && QFileInfo::exists(chosen)) return chosen;
    if (QFileInfo::exists(file)) return file;
    const QFileInfo info(file);
    const QString name = info.fileName();
    const QString stem = name.left(name.size() - wanted.size());
    const QDir folder = info.dir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (entry.size() == name.size() && entry.startsWith(stem) &&
            entry.endsWith(wanted, Qt::CaseInsensitive))
            return folder.filePath(entry);
    return file;
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLabel* StatusPanel(const QString& name, int width, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setContentsMargins(6, 0, 6, 0);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(Shell::ProgramTitle());
    resize(1000, 700);

    image2_ = new ShellPicture(this);
    setCentralWidget(image2_);
    url_ = new LinkLabel(session_, Shell::WebCaption(), image2_);
    url_->setObjectName(QStringLiteral("URL"));
    url_->setToolTip(QStringLiteral("Click here to visit our website"));
    url_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // Readable on the dark backdrop.
        QPalette p = url_->palette();
        p.setColor(QPalette::WindowText, QColor(0xcf, 0xe3, 0xf5));
        url_->setPalette(p);
    }

    BuildMenus();
    BuildStatusBar();

    auto timer = [this](const QString& name, int ms, void (MainWindow::*handler)()) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, handler);
        return t;
    };
    splashTimer_ = timer(QStringLiteral("SplashTimer"), 2000, &MainWindow::SplashTimerTimer);
    timer1_ = timer(QStringLiteral("Timer1"), 10, &MainWindow::Timer1Timer);
    checkUpdateStartTimer_ =
        timer(QStringLiteral("CheckUpdateStartTimer"), 3000, &MainWindow::CheckUpdateStartTimerTimer);
    flashTimer_ = timer(QStringLiteral("FlashTimer"), 500, &MainWindow::FlashTimerTimer);

    findExecutable_ = FindExecutableOnPath;
    FormCreate();
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::AddAction(QMenu* menu, const QString& name, const QString& text,
                               const QKeySequence& shortcut, void (MainWindow::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (handler) connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    return action;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* newProject = AddAction(file, QStringLiteral("NewProject"), QStringLiteral("New Project"),
                                    QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::NewProjectClick);
    QAction* activeProject =
        AddAction(file, QStringLiteral("ActiveProject"), QStringLiteral("Active Project"),
                  QKeySequence(Qt::CTRL | Qt::Key_A), &MainWindow::ActiveProjectClick);
    file->addSeparator();
    QAction* open = AddAction(file, QStringLiteral("Openfilebutton"), QStringLiteral("&Open Project"),
                              QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::OpenfilebuttonClick);
    open->setIconText(QStringLiteral("Open Project"));
    file->addSeparator();
    QAction* saveAs = AddAction(file, QStringLiteral("SaveAs"), QStringLiteral("Save Project As..."),
                                QKeySequence(Qt::Key_F3), nullptr);
    connect(saveAs, &QAction::triggered, this, [this] { SaveAsClick(); });
    QAction* save = AddAction(file, QStringLiteral("btnSave"), QStringLiteral("&Save Project"),
                              QKeySequence(Qt::Key_F2), nullptr);
    connect(save, &QAction::triggered, this, [this] { btnSaveClick(); });
    file->addSeparator();
    exportResultsAction_ = AddAction(file, QStringLiteral("ExportResults"), QStringLiteral("Export Results…"),
                                     {}, &MainWindow::ExportResultsClick);
    exportResultsAction_->setEnabled(false);
    // The project form starts and ends projects too: the item follows when the menu opens.
    connect(file, &QMenu::aboutToShow, this,
            [this] { exportResultsAction_->setEnabled(session_.ProjectActive); });
    file->addSeparator();
    AddAction(file, QStringLiteral("CloseProject"), QStringLiteral("Close Project"), {},
              &MainWindow::CloseProjectClick);
    file->addSeparator();
    programSetupAction_ = AddAction(file, QStringLiteral("ProgramSetup"), QStringLiteral("Program Setup"),
                                    QKeySequence(Qt::Key_F5), &MainWindow::ProgramSetupClick);
    programSetupAction_->setEnabled(false);
    file->addSeparator();
    for (int n = 1; n <= 4; ++n) {
        QAction* his =
            AddAction(file, QStringLiteral("HIS%1").arg(n), QStringLiteral("Report %1").arg(n), {}, nullptr);
        his->setVisible(false);
        connect(his, &QAction::triggered, this, [this, n] { HISClick(n); });
        his_[size_t(n - 1)] = his;
    }
    file->addSeparator();
    AddAction(file, QStringLiteral("Quit"), QStringLiteral("Exit Program"), QKeySequence(Qt::ALT | Qt::Key_X),
              &MainWindow::QuitClick);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    AddAction(tools, QStringLiteral("BtnCalc"), QStringLiteral("Calculator"), {}, &MainWindow::BtnCalcClick);
    formulasEnglishAction_ = AddAction(tools, QStringLiteral("Formular2"), QStringLiteral("Formulas (English Units)"),
                                       {}, &MainWindow::Formular2Click);
    formulasEnglishAction_->setEnabled(false);
    formulasMetricAction_ = AddAction(tools, QStringLiteral("dxBarButton16"),
                                      QStringLiteral("Formulas (Metric Units)"), {}, &MainWindow::dxBarButton16Click);
    formulasMetricAction_->setEnabled(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    AddAction(help, QStringLiteral("Contents1"), QStringLiteral("Contents and Index"),
              QKeySequence(Qt::Key_F1), &MainWindow::Contents1Click);
    help->addSeparator();
    AddAction(help, QStringLiteral("btnHomePage"), QStringLiteral("Visit us on the Web"), {},
              &MainWindow::btnHomePageClick);
    AddAction(help, QStringLiteral("CheckForUpdate"), QStringLiteral("Check for Update"), {},
              &MainWindow::STATUSPANEL4Click);
    help->addSeparator();
    AddAction(help, QStringLiteral("About1"), QStringLiteral("About"), {}, &MainWindow::About1Click);

    newProject->setIcon(QIcon(ShellIcon(QStringLiteral("new_project"), 48)));
    open->setIcon(QIcon(ShellIcon(QStringLiteral("open_project"), 48)));
    activeProject->setIcon(QIcon(ShellIcon(QStringLiteral("active_project"), 48)));

    QToolBar* toolbar = addToolBar(QStringLiteral("Energy Estimator"));
    toolbar->setObjectName(QStringLiteral("EnergyEstimator"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(40, 40));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->addAction(newProject);
    toolbar->addAction(open);
    toolbar->addAction(activeProject);
    for (QAction* a : toolbar->actions())
        if (QWidget* button = toolbar->widgetForAction(a)) {
            button->setObjectName(QStringLiteral("tb") + a->objectName());
            button->setMinimumWidth(104);
        }
    // The button that shows the commands a narrow window cannot; Qt gives it no name.
    if (auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More commands"));
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    statusPanel1_ = StatusPanel(QStringLiteral("StatusPanel1"), 329, bar);
    statusPanel2_ = StatusPanel(QStringLiteral("StatusPanel2"), 281, bar);
    statusPanel3_ = StatusPanel(QStringLiteral("StatusPanel3"), 81, bar);
    statusPanel3_->setCursor(Qt::PointingHandCursor);
    statusPanel4_ = StatusPanel(QStringLiteral("STATUSPANEL4"), 169, bar);
    // The notice in bold may need more than its 169 pixels with wide fonts.
    statusPanel4_->setMinimumWidth(169);
    statusPanel4_->setMaximumWidth(QWIDGETSIZE_MAX);
    statusPanel4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusPanel4_->setCursor(Qt::PointingHandCursor);
    statusPanel4_->setToolTip(QStringLiteral("Click here to update software"));
    QFont bold = statusPanel4_->font();
    bold.setBold(true);
    statusPanel4_->setFont(bold);
    bar->addWidget(statusPanel1_);
    bar->addWidget(statusPanel2_);
    bar->addWidget(statusPanel3_);
    bar->addPermanentWidget(statusPanel4_);
    statusPanel4_->hide();
    statusPanel3_->installEventFilter(this);
    statusPanel4_->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == statusPanel3_) {
            ActiveProjectClick();
            return true;
        }
        if (watched == statusPanel4_) {
            STATUSPANEL4Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetSplash(SplashScreen* splash) {
    splash_ = splash;
}

void MainWindow::SetProgramSetup(std::function<void()> show) {
    programSetup_ = std::move(show);
    programSetupAction_->setEnabled(bool(programSetup_));
}

void MainWindow::SetFormulaCalculators(std::function<void()> english, std::function<void()> metric) {
    formulasEnglish_ = std::move(english);
    formulasMetric_ = std::move(metric);
    formulasEnglishAction_->setEnabled(bool(formulasEnglish_));
    formulasMetricAction_->setEnabled(bool(formulasMetric_));
}

void MainWindow::Formular2Click() {
    if (formulasEnglish_) formulasEnglish_();
}

void MainWindow::dxBarButton16Click() {
    if (formulasMetric_) formulasMetric_();
}

int MainWindow::RunDialog(QDialog& dialog) {
    return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

IProjectForm* MainWindow::ProjectWindow() {
    if (!projectForm_ && buildProjectForm_) projectForm_ = buildProjectForm_();
    return projectForm_;
}

ApplicationSelectionDialog* MainWindow::AppSel2() {
    if (!appSel2_ && buildAppSel2_) appSel2_ = buildAppSel2_();
    return appSel2_;
}

AboutBox* MainWindow::About() {
    if (!about_ && buildAbout_) about_ = buildAbout_();
    return about_;
}

// ---- Start-up -------------------------------------------------------------------------------

void MainWindow::FormCreate() {
    session_.Regist.Path = QString::fromLatin1(QtSettingsStore::kSettingsKey);
    session_.Settings.CurrencySymbol = QStringLiteral("$");
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void MainWindow::FormShow() {
    ProgramSettings& settings = session_.Settings;
    SettingsRegistry& reg = session_.Regist;

    setWindowTitle(Shell::ProgramTitle());
    splashTimer_->start();
    url_->setText(Shell::WebCaption());
    url_->URL = Shell::WebAddress();
    FormResize();

    settings.FirstRun = reg.ReadProgramFlag(QStringLiteral("KRVLVNT_32_1"), true);
    reg.WriteString(SettingsGroups::Program, QStringLiteral("PROGRAMPATH"), settings.ProgramFolder);
    reg.WriteString(SettingsGroups::Program, QStringLiteral("PROGRAMVERSION"), Shell::ProgramVersion());
    // The person's documents until a folder has been used; never the program's own folder.
    QString projectPath =
        reg.ReadString(SettingsGroups::Program, QStringLiteral("PROJECTPATH"), settings.DocumentsFolder);
    if (projectPath.isEmpty() || !QFileInfo(projectPath).isDir()) projectPath = settings.DocumentsFolder;
    openFolder_ = saveFolder_ = projectPath;
    for (int n = 0; n < 4; ++n)
        session_.RecentFiles[n] = reg.ReadString(kHistory, QStringLiteral("H%1").arg(n + 1), QString());

    Load_OPT2(session_);
    if (loadProxy_) loadProxy_();

    const bool recovered = !settings.FirstRun && offerRecovery_ && offerRecovery_();
    if (!recovered && !commandLineFile_.isEmpty() && QFileInfo(commandLineFile_).isFile() &&
        !settings.FirstRun) {
        Open_Project_File(commandLineFile_);
        Update_Status_Panels();
        StartUpdateNotice();
    } else if (settings.FirstRun) {
        // The question waits until the window is on screen; a file named on a first start is not opened.
        timer1_->start();
    } else {
        StartUpdateNotice();
    }
    Refresh_History_Menu();
    Update_Status_Panels();
}

void MainWindow::ShowCheckingNotice() {
    checkUpdateStartTimer_->start();
    statusPanel4_->setText(kCheckingForUpdates);
    SetTextColour(statusPanel4_, palette().color(QPalette::WindowText));
    statusPanel4_->setVisible(true);
}

void MainWindow::StartUpdateNotice() {
    if (session_.Settings.AutoUpdateCheck)
        ShowCheckingNotice();
    else
        statusPanel4_->setVisible(false);
}

void MainWindow::SplashTimerTimer() {
    splashTimer_->stop();
    if (splash_) {
        splash_->hide();
        splash_->deleteLater();
        splash_ = nullptr;
    }
}

void MainWindow::Timer1Timer() {
    timer1_->stop();
    {
        AutoUpdateSelectionDialog question(session_, this);
        if (showProxy_) question.SetProxyWindow(showProxy_);
        RunDialog(question);
    }
    const bool automatic = session_.Settings.AutoUpdateCheck;
    session_.Regist.WriteProgramFlag(QStringLiteral("L50"), automatic);
    // Program Setup shows the same choice.
    session_.Setup.L50 = automatic;
    if (automatic) ShowCheckingNotice();
    statusPanel4_->setVisible(automatic);
}

void MainWindow::CheckUpdateStartTimerTimer() {
    checkUpdateStartTimer_->stop();
    session_.Settings.ManualUpdateCheck = false;
    if (updates_ && updates_->CheckForUpdate(true)) {
        statusPanel4_->setText(kUpdateAvailable);
        SetTextColour(statusPanel4_, Qt::red);
        statusPanel4_->setToolTip(QStringLiteral("Click here to download update."));
        statusPanel4_->setVisible(true);
        flashTimer_->start();
    } else {
        statusPanel4_->setVisible(false);
    }
}

void MainWindow::FlashTimerTimer() {
    statusPanel4_->setText(statusPanel4_->text() == kUpdateAvailable ? QString() : kUpdateAvailable);
}

void MainWindow::STATUSPANEL4Click() {
    flashTimer_->stop();
    if (statusPanel4_->text() != kCheckingForUpdates || statusPanel4_->isHidden()) {
        session_.Settings.ManualUpdateCheck = true;
        if (updates_) updates_->CheckForUpdate(false);
    } else {
        session_.Messages().Show(MessageKind::Information,
                                 QStringLiteral("Automatic Update is currently running."));
    }
}

// ---- Window ---------------------------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void MainWindow::FormResize() {
    if (!image2_ || !url_) return;
    const QSize hint = url_->sizeHint();
    url_->setGeometry(image2_->width() - hint.width() - 20, 12, hint.width(), hint.height());
    image2_->update();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!Confirm_Close_Project()) {
        event->ignore();
        return;
    }
    session_.Regist.WriteString(SettingsGroups::Program, QStringLiteral("PROJECTPATH"), openFolder_);
    session_.Store().Flush();
    event->accept();
}

void MainWindow::QuitClick() {
    close();
}

// ---- Status bar -----------------------------------------------------------------------------

void MainWindow::Update_Status_Panels() {
    const bool active = session_.ProjectActive;
    exportResultsAction_->setEnabled(active);
    statusPanel3_->setText(active ? QStringLiteral("Active") : QStringLiteral("Not Active"));
    SetTextColour(statusPanel3_, active ? QColor(Qt::red) : QColor(Qt::black));

    QString type = QStringLiteral("<Not Defined>");
    if (active && session_.ProjectType == 0) type = QStringLiteral("Single System Project");
    if (active && session_.ProjectType == 1) type = QStringLiteral("Multi System Project");
    statusPanel2_->setText(QStringLiteral("Project Type: ") + type);

    // A closed project's data stays in memory, but its name is not shown as if it were open.
    QString name;
    if (active) name = projectForm_ ? projectForm_->ProjectName() : session_.ProjectData.ProjectName;
    QString shown = QStringLiteral("<No Name>");
    if (!name.isEmpty())
        shown = name.size() <= kNameShown ? name : name.left(kNameShown) + QStringLiteral("...");
    statusPanel1_->setText(QStringLiteral("Project Name: ") + shown);
    if (projectStateChanged_) projectStateChanged_();
}

// ---- Project lifecycle ----------------------------------------------------------------------

bool MainWindow::Confirm_Close_Project() {
    if (!session_.ProjectActive || !session_.ProjectModified) return true;
    switch (session_.Messages().Show(MessageKind::Confirmation, QStringLiteral("Save active project?"),
                                     MessageButtons::YesNoCancel)) {
    case MessageResult::Cancel:
        return false;
    case MessageResult::Yes:
        // A save that did not happen (cancelled, refused or failed) keeps the project.
        return btnSaveClick();
    default:
        return true;
    }
}

void MainWindow::NewProjectClick() {
    if (!Confirm_Close_Project()) return;
    session_.ProjectFileName.clear();
    setWindowTitle(Shell::ProgramTitle());
    session_.ProjectActive = false;

    ApplicationSelectionDialog* selection = AppSel2();
    if (!selection || RunDialog(*selection) != QDialog::Accepted || !session_.NewProjectPending) return;

    session_.ProjectReopened = false;
    session_.ProjectActive = true;
    session_.Project.SetSystemCount(0);
    session_.Economics.Project = session_.Economics.Program; // a new project keeps the values it starts with
    session_.ProjectModified = false;
    if (IProjectForm* form = ProjectWindow()) {
        form->ClearInfoClick();
        // The status bar tells about the project in front while the form is open.
        Update_Status_Panels();
        form->ShowModal();
    }
    Update_Status_Panels();
}

void MainWindow::ActiveProjectClick() {
    if (session_.ProjectActive) {
        session_.ProjectReopened = true;
        if (IProjectForm* form = ProjectWindow()) form->ShowModal();
    } else if (session_.Messages().Show(
                   MessageKind::Confirmation,
                   QStringLiteral(
                       "There is currently no project active. Would you like to start a new project?"),
                   MessageButtons::YesCancel) == MessageResult::Yes) {
        NewProjectClick();
    }
    Update_Status_Panels();
}

void MainWindow::OpenfilebuttonClick() {
    if (!Confirm_Close_Project()) return;
    // The previous project is closed from here on, even if the person cancels the dialog.
    session_.ProjectActive = false;
    Update_Status_Panels();

    const QString file = session_.FileDialogs().OpenFile(QStringLiteral("Open Korvale Vantoro File"),
                                                         openFolder_, QtNameFilter(ProjectOpenFilter()));
    if (!file.isEmpty()) {
        if (OpenProject(session_, file).ok) {
            Set_Dialog_Folders(file);
            if (IProjectForm* form = ProjectWindow()) form->LoadCustomerInfo();
            ShowOpenedProject(file, true);
        }
    }
    Update_Status_Panels();
}

void MainWindow::Open_Project_File(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        session_.Messages().Show(MessageKind::Error, QStringLiteral("File does not exist!"));
        return;
    }
    // Checked before it is loaded, as by Open: a file refused by its content or its project type
    // leaves the project in memory and its file name as they were.
    if (OpenProject(session_, file).ok) {
        Set_Dialog_Folders(file);
        if (IProjectForm* form = ProjectWindow()) form->LoadCustomerInfo();
        Load_OPT(session_);
        ShowOpenedProject(file, false);
    }
    Update_Status_Panels();
}

void MainWindow::ShowOpenedProject(const QString& file, bool addToHistory) {
    ProjectAnalysis& project = session_.Project;
    const QString caption = Shell::ProgramTitle() + QStringLiteral(": ") + QFileInfo(file).fileName();
    if (session_.ProjectType == 0) {
        project.SetSystemCount(std::min(project.SystemCount(), 1));
        setWindowTitle(caption);
        if (projectForm_) {
            projectForm_->Update_System_Counter();
            projectForm_->Transfer_Record_To_System(1);
        }
    } else {
        project.SetSystemCount(std::min(project.SystemCount(), Energy::kMaxSystems));
        if (projectForm_) projectForm_->Update_System_Counter();
        setWindowTitle(caption);
    }
    session_.ProjectModified = false;
    // The status bar tells about the project in front while the form is open.
    Update_Status_Panels();
    if (projectForm_) projectForm_->ShowModal();
    if (addToHistory) Add_To_History(file);
}

void MainWindow::ShowRecoveredProject(bool saveAs) {
    const QString file = session_.ProjectFileName;
    if (!file.isEmpty()) Set_Dialog_Folders(file);
    if (IProjectForm* form = ProjectWindow()) {
        form->LoadCustomerInfo();
        form->Update_System_Counter();
        if (session_.ProjectType == 0) form->Transfer_Record_To_System(1);
    }
    setWindowTitle(file.isEmpty()
                       ? Shell::ProgramTitle()
                       : Shell::ProgramTitle() + QStringLiteral(": ") + QFileInfo(file).fileName());
    session_.ProjectModified = true;
    if (saveAs) SaveAsClick();
    Update_Status_Panels();
    if (projectForm_) projectForm_->ShowModal();
    Update_Status_Panels();
}

void MainWindow::HISClick(int n) {
    if (n < 1 || n > 4 || !Confirm_Close_Project()) return;
    session_.ProjectActive = false;
    Open_Project_File(session_.RecentFiles[n - 1]);
    Update_Status_Panels();
}

bool MainWindow::CanSaveProject() {
    if (!session_.ProjectActive) {
        session_.Messages().Show(MessageKind::Information, kNoProjectActive);
        return false;
    }
    if (session_.ProjectType == 1 && session_.SystemCount() == 0) {
        session_.Messages().Show(MessageKind::Confirmation,
                                 QStringLiteral("This project does not contain any systems!"));
        return false;
    }
    return true;
}

bool MainWindow::btnSaveClick() {
    if (!CanSaveProject()) return false;
    if (session_.ProjectFileName.isEmpty()) return SaveAsClick();
    const bool saved = WriteProjectFile(session_, session_.ProjectFileName);
    if (saved) {
        Set_Dialog_Folders(session_.ProjectFileName);
        session_.Messages().Show(MessageKind::Information, kProjectSaved);
        session_.ProjectModified = false;
    }
    Update_Status_Panels();
    return saved;
}

bool MainWindow::SaveAsClick() {
    if (!CanSaveProject()) return false;
    const QString proposed = session_.ProjectFileName.isEmpty()
                                 ? QStringLiteral("Korvale Energy Project")
                                 : QFileInfo(session_.ProjectFileName).completeBaseName();
    const QString chosen = session_.FileDialogs().SaveFile(
        QStringLiteral("Save Korvale Energy File"), saveFolder_, QtNameFilter(ProjectSaveFilter()), proposed);
    bool saved = false;
    if (!chosen.isEmpty()) {
        const QString extension = FileExtension(chosen);
        if (!extension.isEmpty() && extension.toUpper() != QStringLiteral(".") + kProjectExtension.toUpper())
            session_.Messages().Show(
                MessageKind::Warning,
                QStringLiteral("The Extension specified does not match the program's file "
                               "extension, the program will automatically update the "
                               "specified extension to the correct extension."));
        const QString file = SaveAsTarget(chosen);
        const bool replace =
            !QFileInfo::exists(file) ||
            session_.Messages().Show(MessageKind::Warning,
                                     QDir::toNativeSeparators(file) +
                                         QStringLiteral(" already exists!\rDo you want to replace it"),
                                     MessageButtons::YesNo) == MessageResult::Yes;
        saved = replace && WriteProjectFile(session_, file);
        if (saved) {
            Set_Dialog_Folders(file);
            session_.Messages().Show(MessageKind::Information, kProjectSaved);
            Add_To_History(file);
            session_.ProjectFileName = file;
            session_.ProjectModified = false;
        }
    }
    Update_Status_Panels();
    return saved;
}

void MainWindow::CloseProjectClick() {
    if (!Confirm_Close_Project()) return;
    session_.ProjectFileName.clear();
    setWindowTitle(Shell::ProgramTitle());
    session_.ProjectActive = false;
    session_.ProjectModified = false;
    Update_Status_Panels();
}

void MainWindow::ProgramSetupClick() {
    if (!programSetup_) return;
    Load_OPT(session_);
    programSetup_();
    Update_Status_Panels();
}

// The results as an Excel workbook, for the spreadsheet that follows an estimate.
void MainWindow::ExportResultsClick() {
    if (!session_.ProjectActive) {
        session_.Messages().Show(MessageKind::Information, kNoProjectActive);
        return;
    }
    if (session_.SystemCount() == 0) {
        session_.Messages().Show(MessageKind::Information, kNoSystemsMessage);
        return;
    }
    QString file = session_.FileDialogs().SaveFile(
        QStringLiteral("Export Results"), exportFolder_.isEmpty() ? saveFolder_ : exportFolder_,
        QtNameFilter(ResultsWorkbookFilter()), ResultsWorkbookName(session_));
    if (file.isEmpty()) return;
    if (FileExtension(file).compare(QStringLiteral(".xlsx"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".xlsx");
    if (QFileInfo::exists(file) &&
        session_.Messages().Show(MessageKind::Confirmation, OverwriteQuestion({file}),
                                 MessageButtons::YesNo) != MessageResult::Yes)
        return;
    QString error;
    if (!WriteResultsWorkbook(BuildResultsSheets(session_), file, error)) {
        session_.Messages().Show(MessageKind::Error, QStringLiteral("The results could not be exported: ") +
                                                         error + QLatin1Char('.'));
        return;
    }
    exportFolder_ = QFileInfo(file).absolutePath();
    ShowWrittenFile(session_.Messages(), session_.Desktop(), QStringLiteral("The results were exported to:"),
                    file);
}

// ---- Folders and recent files ---------------------------------------------------------------

void MainWindow::Set_Dialog_Folders(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir()) return;
    openFolder_ = folder;
    saveFolder_ = folder;
}

void MainWindow::Add_To_History(const QString& file) {
    QStringList& recent = session_.RecentFiles;
    for (int n = 3; n > 0; --n) recent[n] = recent[n - 1];
    recent[0] = file;
    for (int n = 0; n < 4; ++n)
        session_.Regist.WriteString(kHistory, QStringLiteral("H%1").arg(n + 1), recent[n]);
    Refresh_History_Menu();
}

void MainWindow::Refresh_History_Menu() {
    QStringList& recent = session_.RecentFiles;
    for (QAction* item : his_) item->setVisible(false);
    // The most recent occurrence of a file survives; the store keeps the others until the next
    // Add_To_History.
    for (int i = 0; i < 4; ++i) {
        if (recent[i].isEmpty()) continue;
        for (int j = 0; j < 4; ++j)
            if (j != i && recent[j] == recent[i]) recent[j].clear();
    }
    for (int n = 0; n < 4; ++n) {
        const QString& file = recent[n];
        if (file.isEmpty() || file.startsWith(QLatin1Char('*')) || !QFileInfo(file).isFile()) continue;
        QString caption = QDir::toNativeSeparators(file);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        his_[size_t(n)]->setText(caption);
        his_[size_t(n)]->setVisible(true);
    }
}

// ---- Tools and help -------------------------------------------------------------------------

void MainWindow::BtnCalcClick() {
    const QString calculator = FindCalculator(findExecutable_);
    if (calculator.isEmpty()) {
        session_.Messages().Show(MessageKind::Information,
                                 QStringLiteral("No calculator program was found on this computer."));
        return;
    }
    if (!session_.Desktop().StartProgram(calculator, {}))
        session_.Messages().Show(MessageKind::Information,
                                 QStringLiteral("The calculator could not be started."));
}

void MainWindow::GetHelp(const QString& topic) {
    session_.Desktop().ShowHelpTopic(topic);
}

void MainWindow::Contents1Click() {
    GetHelp(QStringLiteral("HLP_CONTENTS"));
}

void MainWindow::btnHomePageClick() {
    OpenLink(session_, Shell::WebAddress());
}

void MainWindow::About1Click() {
    if (AboutBox* about = About()) RunDialog(*about);
}
