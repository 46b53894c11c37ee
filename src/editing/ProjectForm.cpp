#include "editing/ProjectForm.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "results/ListItems.h"
#include "results/SystemTexts.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>

#include <cstdlib>

namespace {

const QString kProgram = QStringLiteral("PROGRAM");

template <typename T, size_t N>
bool BuildArray(QWidget* form, std::array<T*, N>& array, const char* pattern,
                const std::array<int, N>& numbers) {
    for (size_t i = 0; i < N; ++i) {
        array[i] = form->findChild<T*>(QString::asprintf(pattern, numbers[i]));
        if (!array[i]) return false;
    }
    return true;
}

std::array<int, 10> OneToTen() {
    std::array<int, 10> n{};
    for (int i = 0; i < 10; ++i) n[size_t(i)] = i + 1;
    return n;
}

} // namespace

void ViewSelector::Show(int value) {
    if (value == 0 || value == value_) return;
    for (auto& [v, widgets] : members_)
        for (QWidget* w : widgets) w->setVisible(false);
    if (const auto it = members_.find(value); it != members_.end())
        for (QWidget* w : it->second) w->setVisible(true);
    value_ = value;
}

ProjectForm::ProjectForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TFanForm"));
    setWindowTitle(QStringLiteral("Vantoro"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setStyleSheet(FormUi::StyleSheet());
    BuildForm();
    ConnectSignals();
    FormCreate();
    resize(1000, 700);
}

ProjectForm::~ProjectForm() {
    // The registry must not point at edits that are gone.
    BindParameterEdits(session_, nullptr, {});
    session_.OnCustomMethodNamesChanged = nullptr;
    session_.OnIncentiveUnitTextsChanged = nullptr;
}

void ProjectForm::SetProgramSetupPage(std::function<void(const QString& page)> open) {
    openProgramSetup_ = std::move(open);
    for (QPushButton* b : {bitBtn10_, editReportButton_, bitBtn3_}) b->setEnabled(bool(openProgramSetup_));
}

// ---- Creation ---------------------------------------------------------------------------------

void ProjectForm::FatalSetupError(const QString& text) {
    if (setupFailed_) return;
    setupFailed_ = true;
    session_.Messages().Show(MessageKind::Error, text, MessageButtons::Ok);
    // Only a broken form gets here; the program cannot go on without its controls.
    std::exit(EXIT_FAILURE);
}

bool ProjectForm::InitializeControlArrays() {
    const std::array<int, 10> rows = OneToTen();
    std::array<int, 10> peaks{};
    for (int i = 0; i < 10; ++i) peaks[size_t(i)] = 100 - 10 * i;
    return BuildArray(this, AltRateChecks, "Peak%d", peaks) &&
           BuildArray(this, ReportChartChecks, "G%d", std::array<int, 6>{1, 2, 3, 4, 5, 6}) &&
           BuildArray(this, FlowRowPanels, "pnlStp3_EditSyst_FlowPercAndFlowTime%d", rows) &&
           BuildArray(this, PointLabelCombos, "ccbStp3_EditSyst_FlowPercLabl%d", rows) &&
           BuildArray(this, WetBulbLabels, "lblStp3_EditSyst_WetBulbTemp%d", rows) &&
           BuildArray(this, OverviewRowNumbers, "lblStp3_ProjMgmt_DutyCycl%d", rows) &&
           BuildArray(this, OverviewFlowLabels, "lblStp3_ProjMgmt_FlowPerc%d_Valu", rows) &&
           BuildArray(this, OverviewPointLabels, "lblStp3_ProjMgmt_FlowPercLabl%d_Valu", rows) &&
           BuildArray(this, OverviewTimeLabels, "lblStp3_ProjMgmt_FlowTime%d_Valu", rows) &&
           BuildArray(this, OverviewRowPanels, "pnlStp3_ProjMgmt_FlowPercAndFlowTime%d", rows) &&
           BuildArray(this, OverviewAltRateLabels, "lblStp3_ProjMgmt_UtilAltrRate%d_Valu", rows);
}

void ProjectForm::WriteEditTags() {
    for (int n = 1; n <= Parameters::kParamCount; ++n)
        if (auto* edit = dynamic_cast<ParameterEdit*>(session_.Params.Edit(n))) edit->SetTag(n);
    for (ParameterEdit* edit : paramEdits_)
        if (edit->Tag() == 0) {
            session_.Messages().Show(MessageKind::Warning, QStringLiteral("List Tag Number = 0"));
            std::exit(EXIT_FAILURE);
        }
}

void ProjectForm::FormCreate() {
    if (!BindParameterEdits(session_, &locator_, [this](const std::string& message) {
            FatalSetupError(QString::fromStdString(message));
        }))
        return;
    if (!InitializeControlArrays()) {
        FatalSetupError(QStringLiteral("FanForm.FormCreate(): InitializeControlArrays() Failed"));
        return;
    }
    WriteEditTags();

    for (const ListItem& item : ApplicationItems()) AddListItem(appType_, item.Text, item.Data);
    const CustomMethodTexts custom = CustomMethodNames(session_);
    for (const ListItem& item : FanFlowControlItems(custom))
        AddListItem(fanFlowControl_, item.Text, item.Data);
    for (const ListItem& item : PumpFlowControlItems(custom))
        AddListItem(pumpFlowControl_, item.Text, item.Data);
    for (const ListItem& item : IncentiveUnitItems(session_))
        AddListItem(incentiveUnit_, item.Text, item.Data);
    session_.OnCustomMethodNamesChanged = [this](const QString& c1, const QString& c2) {
        SetCustomMethodNames(c1, c2);
    };
    session_.OnIncentiveUnitTextsChanged = [this](const QString& perPowerUnit, const QString& perSystem) {
        SetIncentiveUnitTexts(perPowerUnit, perSystem);
    };

    auto caption = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    const QString driveData = QStringLiteral("Adjustable Speed Drive Data");
    const QString vfd = QStringLiteral("VFD System");
    caption("lblStp3_EditSyst_DrivData", driveData);
    caption("lblStp3_ProjMgmt_DrivData", driveData + QLatin1Char(':'));
    caption("lblStp4_SystCalc_PaybEstm", QStringLiteral("Payback Estimation Selected ") + vfd);
    for (const char* name :
         {"lblStp4_Over_CrbnFtpr_VariSpedDriv", "lblStp4_Over_EnrgUsge_VariSpedDriv",
          "lblStp4_SystCalc_CrbnFtpr_VariSpedDriv", "lblStp4_SystCalc_EnrgUsge_VariSpedDriv"})
        caption(name, vfd + QLatin1Char(':'));
    caption("lblStp3_EditSyst_MotrEffc", QStringLiteral("Efficiency:"));
    caption("lblStp3_ProjMgmt_MotrEffc", QStringLiteral("Efficiency:"));
    caption("lblStp1_CityStatZip", QStringLiteral("City, State:"));
    // The motor's efficiency when it runs from the drive.
    caption("lblStp3_EditSyst_DrivMotrEffc", QStringLiteral("On Drive:"));
    caption("lblStp3_ProjMgmt_DrivMotrEffc", QStringLiteral("On Drive:"));
    findChild<QWidget*>(QStringLiteral("pnlStp3_EditSyst_DrivSele"))->hide();
    findChild<QWidget*>(QStringLiteral("pnlStp3_ProjMgmt_DrivSele"))->hide();

    // Every label a results fill writes, by name.
    for (const QString& name : ResultLabelNames())
        if (auto* label = findChild<QLabel*>(name)) resultLabels_.insert(name, label);
    for (int n = 1; n <= 10; ++n)
        for (const QString& name :
             {DutyRateLabel(n), DutyFlowLabel(n), DutyPointNameLabel(n), DutyTimeLabel(n)})
            if (auto* label = findChild<QLabel*>(name)) resultLabels_.insert(name, label);

    // Every list starts on its first item.
    for (QComboBox* list : PointLabelCombos) list->addItem(QString());
    SelectInAllLists(this, true, 0);
    ApplyApplicationLayout();

    ShowScreen(2);
    ShowWorkArea(3);
    ShowButtonGroup(3);
    ShowStepButton(2);
    ShowRightButtons(2);
    ShowStep3Panel(1);
    ShowStep4Panel(2);
    ShowHoursMode(1);
    // At program start the edits show the parameters' defaults.
    Set_Fields(0);
    ResetResults();
}

void ProjectForm::SetCustomMethodNames(const QString& custom1, const QString& custom2) {
    for (QComboBox* list : {fanFlowControl_, pumpFlowControl_}) {
        RenameItemOfData(list, fcCustom1, custom1);
        RenameItemOfData(list, fcCustom2, custom2);
    }
}

void ProjectForm::SetIncentiveUnitTexts(const QString& perPowerUnit, const QString& perSystem) {
    RenameItemOfData(incentiveUnit_, iuPerPowerUnit, perPowerUnit);
    RenameItemOfData(incentiveUnit_, iuPerSystem, perSystem);
}

// ---- Parameter edits ----------------------------------------------------------------------------

ParameterEdit* ProjectForm::ParamEdit(int n) const {
    return dynamic_cast<ParameterEdit*>(session_.Params.Edit(n));
}

void ProjectForm::Initialize_Edit(ParameterEdit* edit, int mode) {
    if (!edit) return;
    const int n = edit->Tag();
    Parameters::ParameterRegistry& params = session_.Params;
    if (mode == 0) {
        edit->setEnabled(true);
        params.ShowParam(n);
    } else if (mode == 1) {
        params.SetParamValue(n, float(params.EditValue(n, 0)));
    }
}

void ProjectForm::Initialize_Edit_ByIndex(int n, int mode) {
    Initialize_Edit(ParamEdit(n), mode);
}

void ProjectForm::Set_Fields(int mode) {
    if (mode != 0 && mode != 1) return;
    for (ParameterEdit* edit : paramEdits_) Initialize_Edit(edit, mode);
    if (mode == 1) {
        const std::string name = utilityName_->text().toStdString();
        for (int k = 1; k <= session_.SystemCount(); ++k) session_.Project.System(k)->SetUtilityName(name);
    }
}

QString ProjectForm::GetPowerUnits() const {
    return ::GetPowerUnits(session_);
}

QString ProjectForm::GetPressureUnits() const {
    return ::GetPressureUnits(session_);
}

// ---- Views ------------------------------------------------------------------------------------

void ProjectForm::ShowWorkArea(int value) {
    showWorkArea_.Show(value);
    RefreshVisibleCharts();
}

void ProjectForm::ShowStepState() {
    ShowStepButton(pageControl1_->currentIndex() == pageControl1_->count() - 1 ? 1 : 2);
    ShowStep4Panel(session_.ProjectType == 1 ? 1 : 2);
    projectNameLabel_->setText(projectName_->text());
    RefreshVisibleCharts();
}

void ProjectForm::ShowStep3View() {
    if (session_.ProjectType == 1)
        ShowProjectOverview();
    else
        ShowSystemDefinition();
}

void ProjectForm::ShowSystemDefinitionPanel() {
    ApplyApplicationLayout();
    if (session_.ProjectType == 1) CheckDutyCycle(true);
    ShowStep3Panel(1);
    ShowRightButtons(2);
    // The systems tree with its add and update buttons joins later: until then every project edits
    // its system with the standard buttons.
    ShowButtonGroup(3);
}

void ProjectForm::ShowSystemDefinition() {
    ShowSystemDefinitionPanel();
    if (session_.ProjectType == 1) pageControl1_->setCurrentWidget(step3_);
}

void ProjectForm::ShowProjectOverview() {
    if (session_.ProjectType != 1) return;
    Update_System_Counter();
    // Until the overview with its systems tree exists, Step 3 keeps the system definition.
    ShowSystemDefinitionPanel();
    ShowButtonGroup(3);
}

void ProjectForm::ShowSystemCalculation() {
    ShowStep4Panel(3);
    ShowRightButtons(1);
    ShowButtonGroup(3);
}

void ProjectForm::Update_System_Counter() {
    systemCounterLabel_->setText(QString::number(session_.SystemCount()));
}

// ---- Activation, showing and closing ----------------------------------------------------------

bool ProjectForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        WriteEditTags();
        break;
    case QEvent::WindowDeactivate:
        Set_Fields(1);
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void ProjectForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !formReady_) FormShow();
    QDialog::showEvent(event);
}

void ProjectForm::ShowModal() {
    FormShow();
    if (RunDialog)
        RunDialog(*this);
    else
        exec();
}

void ProjectForm::FormShow() {
    LoadReportOptions();
    introScreen_->setChecked(session_.Settings.ShowIntroScreen);

    editMode_ = false;
    formReady_ = false;
    returnToEstimation_ = false;

    const QString& currency = session_.Settings.CurrencySymbol;
    for (QLabel* label : currencyLabels_) label->setText(currency);
    minHeadExt_->setText(GetPressureUnits());
    powerLabel01_->setText(GetPowerUnits());

    const bool multi = session_.ProjectType == 1;
    const QString title1 =
        multi ? QStringLiteral("Project and Customer Information") : QStringLiteral("Customer Information");
    const QString title3 =
        multi ? QStringLiteral("Define System(s) / Project Overview") : QStringLiteral("Define System");
    pageControl1_->setTabText(0, QStringLiteral("Step 1. ") + title1);
    pageControl1_->setTabText(2, QStringLiteral("Step 3. ") + title3);
    lblStp1_Titl_->setText(title1);
    step1Label_->setText(title1);
    step3Label_->setText(title3);
    dutyCycleButton_->setVisible(!multi);

    for (QComboBox* years : {yearsCombo_, yearsCombo2_}) {
        const QSignalBlocker quiet(years);
        years->setCurrentIndex(4);
    }
    ResetResults();

    ShowStepButton(2);
    ShowStepState();
    ShowStep3View();
    pageControl1_->setCurrentWidget(step1_);

    if (!session_.Settings.ShowIntroScreen || session_.ProjectReopened) {
        ShowScreen(2);
        projectName_->setFocus();
    } else {
        ShowScreen(1);
    }
    Set_Fields(0);
    CheckDutyCycle(true);

    if (session_.NewProjectPending) {
        session_.NewProjectPending = false;
        PrepareNewProject();
    }

    // Stands in for the systems tree until it exists: the form shows the last system in use.
    if (!session_.Project.IsValidSystem(session_.CurrentSystem))
        session_.CurrentSystem = session_.SystemCount() > 0 ? session_.SystemCount() : 0;
    FillDefinedSystems();
    formReady_ = true;
}

bool ProjectForm::FormCloseQuery() {
    LeaveFocusedEdit();
    if (!CheckDutyCycle(false)) {
        pageControl1_->setCurrentWidget(step3_);
        return false;
    }
    // What the person typed on the step pages belongs to the project even when the form is left
    // without a step change, so that a save right after writes it.
    if (formReady_ && showScreen_.Value() == 2) CommitProjectData();
    return true;
}

void ProjectForm::FormClose() {
    formReady_ = false;
    reportOptions_.Save(session_.Regist);
    const bool intro = introScreen_->isChecked();
    session_.Settings.ShowIntroScreen = intro;
    session_.Setup.L2 = intro; // Program Setup shows the same preference
    session_.Regist.WriteBool(kProgram, QStringLiteral("L2"), intro);
    ShowStep3View();
    ShowWorkArea(3);
    pageControl1_->setCurrentWidget(step1_);
}

void ProjectForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    setResult(QDialog::Accepted);
    event->accept();
}

void ProjectForm::reject() {
    close();
}

bool ProjectForm::CloseForm() {
    close();
    return isHidden();
}

// ---- Steps ------------------------------------------------------------------------------------

bool ProjectForm::OnStep(QWidget* page) const {
    return pageControl1_->currentWidget() == page;
}

void ProjectForm::CommitProjectData() {
    BuildPreparedFor();
    if (session_.ProjectType == 0) {
        session_.Project.SetSystemCount(1);
        session_.CurrentSystem = 1;
        Update_Record_System(1);
    }
    Calculate_Single_System(session_.CurrentSystem, 0);
}

void ProjectForm::ContinueClick() {
    LeaveFocusedEdit();
    if (!CheckDutyCycle(false)) return;
    CommitProjectData();
    NextVisiblePage(pageControl1_);
    ShowStepState();
}

void ProjectForm::GoBackClick() {
    LeaveFocusedEdit();
    if (!CheckDutyCycle(false)) return;
    CommitProjectData();
    if (OnStep(step1_)) {
        close();
        return;
    }
    if (!(OnStep(step4_) && showStep4Panel_.Value() == 3)) PreviousVisiblePage(pageControl1_);
    ShowStepState();
}

void ProjectForm::PageControl1Change(int) {
    if (!formReady_) return;
    LeaveFocusedEdit();
    const bool toStep3 = OnStep(step3_);
    if (toStep3 || CheckDutyCycle(false)) {
        CommitProjectData();
        if (!toStep3) ShowStep3View();
        ShowStepState();
    } else {
        pageControl1_->setCurrentWidget(step3_);
    }
}

void ProjectForm::HelpButtonClick() {
    static const char* const kTopics[] = {"Step_1", "Step_2", "Step_3", "Step_4", "Step_5"};
    const int page = pageControl1_->currentIndex();
    session_.Desktop().ShowHelpTopic(page >= 0 && page < 5 ? QString::fromLatin1(kTopics[page])
                                                           : QStringLiteral("contents"));
}

void ProjectForm::OpenProgramSetup(const QString& page) {
    if (!openProgramSetup_) return;
    openProgramSetup_(page);
    PageControl1Change(pageControl1_->currentIndex());
}

// ---- System list checks -----------------------------------------------------------------------

bool ProjectForm::RequireSystems(int kind) {
    if (session_.ProjectType == 0 || session_.SystemCount() > 0) return true;
    if (kind == 1) {
        session_.Messages().Show(MessageKind::Information, QStringLiteral("No systems have been defined"));
    } else if (kind == 2) {
        if (session_.Messages().Show(
                MessageKind::Confirmation,
                QStringLiteral("This project does not contain any systems, would you like "
                               "to add a system to the active project?"),
                MessageButtons::YesNoCancel) == MessageResult::Yes)
            Show_System_Page();
    }
    return false;
}

bool ProjectForm::RequireSelection(bool withMessage) {
    if (session_.CurrentSystem > 0) return true;
    if (withMessage)
        session_.Messages().Show(MessageKind::Information,
                                 QStringLiteral("Please select a system by clicking on the \"System Name\""));
    return false;
}
