#pragma once

// The program-wide state: one Session owns the project, the settings variables, the project
// state and the plain models that the windows edit and the headless code reads.

#include "engine/DetailedEstimate.h"
#include "engine/EnergyModel.h"
#include "engine/FlowControlCurves.h"
#include "engine/ParameterRegistry.h"
#include "settings/EconomicsSettings.h"
#include "settings/Services.h"
#include "settings/SettingsRegistry.h"
#include "settings/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

// The person's documents folder, or the home folder where there is none.
QString PersonalDocumentsFolder();

// The program-wide settings variables.
struct ProgramSettings {
    bool MetricUnits = false;
    int CurrencyMode = 0;
    QString CurrencySymbol = QStringLiteral("$");
    QString CustomCurrency;
    QString Co2Title;
    bool Custom1Selected = false;
    bool Custom2Selected = false;
    QString Custom1Title;
    QString Custom2Title;
    bool ReportCustomerBlock = false;
    bool ShowIntroScreen = false;
    bool AutoPowerUnit = false;
    bool AutoUpdateCheck = false;
    bool ManualUpdateCheck = false;
    bool FirstRun = true;
    QString LogoFileName;
    QString ProgramFolder;
    // Where file dialogs start before the person has used a folder.
    QString DocumentsFolder = PersonalDocumentsFolder();
    // The detailed estimate beside the standard one (off unless the person turns it on).
    Energy::Detailed::Options Detailed;
};

// The controls of the Program Setup dialog as plain data. The dialog window shows and edits this
// model; the settings operations and the project file reader work on it while it is hidden.
struct SetupModel : Parameters::IEfficiencyEdits {
    // Currency radio buttons and the custom symbol edit.
    bool Cur001 = false, Cur002 = true, Cur003 = false, Cur004 = false;
    QString CurrCustom = QStringLiteral("-");
    // Measurement units and power units.
    bool Metric = false, English = true;
    bool Kw = false, Hp = true;
    // Preferences check boxes.
    bool L1 = false, L2 = false, L3 = false, L4 = false, L50 = false;
    // Custom control methods.
    bool Cust1Select = false, Cust2Select = false;
    QString CustomTitle1, CustomTitle2;
    // Carbon footprint.
    bool Cfp01 = true, Cfp02 = false, Cfp03 = false, Cfp04 = false;
    bool CfpLbsEnabled = true; // the four factor edits
    QString CfpLbs = QStringLiteral("1.000"), CfpLbs1 = QStringLiteral("1.000"),
            CfpLbs2 = QStringLiteral("1.000"), CfpLbs3 = QStringLiteral("1.000");
    QString CfpDes;
    QString WeightLabel = QStringLiteral("Lbs");
    // Report layout.
    QStringList PrBy;
    QStringList CompanyInfo;
    QString LogoFileN;
    // Curve edits by method type 0..6 and point 1..10 ("C1E100" ... "VfdE10"); all start at "1".
    std::array<std::array<QString, Parameters::kCurvePoints>, 7> EfficiencyEdits;
    // The "Detailed estimate" page.
    bool DetailedOn = false, DetailedPartLoad = true;

    SetupModel();
    void CheckCurrency(int mode); // 0..3 -> Cur001..Cur004
    int CheckedCurrency() const;  // -1 when none is checked
    void CheckCo2Source(int source);
    int CheckedCo2Source() const; // -1 when none is checked

    std::string EfficiencyText(int type, int point) const override;
    void SetEfficiencyText(int type, int point, const std::string& text) override;
};

// The project form's fields that the file writer and the report read: the form edits this model.
struct ProjectDataModel {
    // Customer and project information.
    QString ProjectName, Contact, Company, Title, Address, City, StateCode, Zip, Country, TelArea, TelNumber,
        FaxNumber, Email;
    // Utility information (project-wide in the editing pages): the texts of the utility edits.
    QString UtilityName;
    QString UtilityRateText;   // parameter 4
    QString AltRateText;       // parameter 5
    QString DemandChargeText;  // parameter 6
    QString ProjectRebateText; // parameter 7
    int DemandUnit = 0;        // KW/KVA list: 0 KW, 1 KVA
    bool RebateYearly = false; // the utility rebate's "Yearly" choice

    void Clear() { *this = ProjectDataModel{}; }
};

// The options under the project form's charts: "X-axis Max:" of the two payback charts and the item
// of every "Show values:" box. The form sets them and the report draws its charts with them; without
// the form they keep the values the form starts with.
struct ChartChoices {
    int PaybackYears = 5;        // YearsCombo
    int ProjectPaybackYears = 5; // YearsCombo2
    // The "Show values:" item by report graph number 1..7 (0 unused); -1 while no item is chosen.
    std::array<int, 8> ValueItems{-1, -1, -1, -1, -1, -1, -1, -1};
};

// Customer and utility data of the last project file read.
struct ProjectFileInfo {
    QString ProjectName, Contact, Company, Title, Address, City, StateCode, Zip, Country, TelArea, TelNumber,
        FaxNumber, Email, UtilityName;
    float UtilityRate = 0, AltRate = 0, DemandCharge = 0, DemandRebate = 0, ProjectRebate = 0, Incentive = 0;
    uint16_t RebateOneTime = 1, IncentiveOneTime = 1;
    int32_t IncentiveUnit = 0, DemandUnit = 0;
    int32_t ProjectType = -1;

    void Reset() { *this = ProjectFileInfo{}; }
};

// The settings group "EFF" seen through SettingsRegistry.
class SettingsEfficiencyStore : public Parameters::IEfficiencyStore {
public:
    explicit SettingsEfficiencyStore(SettingsRegistry& reg) : reg_(reg) {}
    std::string ReadEfficiency(const std::string& name, const std::string& defaultText) override;
    void WriteEfficiency(const std::string& name, const std::string& text) override;

private:
    SettingsRegistry& reg_;
};

class Session {
public:
    // The session reads and writes `store`; messages go to `messages` (neither may be null).
    Session(std::unique_ptr<ISettingsStore> store, MessageService* messages);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The engine.
    ProjectAnalysis Project;
    std::array<EnergySystem, 2> ScratchSystems; // scratch records of the system definition page
    Parameters::ParameterRegistry Params;
    Parameters::NumberSeparators Separators; // the user's decimal and thousands separators

    // Settings.
    ProgramSettings Settings;
    SetupModel Setup;
    SettingsRegistry Regist;
    SettingsEfficiencyStore EfficiencyStore{Regist};

    // Project data and state.
    ProjectDataModel ProjectData;
    ProjectFileInfo LoadedProjectInfo;
    bool ProjectActive = false;
    int ProjectType = 0; // 0 single system, 1 multi-system
    QString ProjectFileName;
    bool ProjectModified = false;
    bool ProjectReopened = false;
    QStringList RecentFiles{QString(), QString(), QString(), QString()};
    int CurrentSystem = 0; // 0 = none
    bool NewProjectPending = false;
    int NewProjectApplication = 0;
    std::vector<int> SystemDisplayOrder; // system indexes in tree order
    ChartChoices ChartOptions;
    EconomicsState Economics; // life-cycle settings of the program and of the open project

    // Set by the project form: confirming Program Setup renames items of its lists. The first gives the
    // texts of the flow-control items carrying codes 2 and 3 (Custom 1, Custom 2), the second those of
    // the incentive unit items carrying 0 (per power unit) and 1 (per system).
    std::function<void(const QString& custom1, const QString& custom2)> OnCustomMethodNamesChanged;
    std::function<void(const QString& perPowerUnit, const QString& perSystem)> OnIncentiveUnitTextsChanged;

    int SystemCount() const { return Project.SystemCount(); }
    MessageService& Messages() { return *messages_; }
    void SetMessages(MessageService* messages) { messages_ = messages; }
    // Until the program sets real ones, file dialogs are cancelled and the desktop does nothing.
    FileDialogService& FileDialogs() { return fileDialogs_ ? *fileDialogs_ : noFileDialogs_; }
    void SetFileDialogs(FileDialogService* dialogs) { fileDialogs_ = dialogs; }
    DesktopService& Desktop() { return desktop_ ? *desktop_ : noDesktop_; }
    void SetDesktop(DesktopService* desktop) { desktop_ = desktop; }
    ISettingsStore& Store() { return *store_; }

    // A folder that only this user may enter (0700), made on first use and removed with the session,
    // so a file handed to another program (the e-mailed report) stays readable until the program
    // ends. Empty when it cannot be made.
    QString PrivateFolder();

    // The context in which the curves are loaded, shown and stored.
    Parameters::EfficiencyContext Curves();

    // Single-system project: system 1; otherwise the tree order kept in SystemDisplayOrder,
    // completed by any system in use that it does not list.
    void BuildSystemDisplayOrder();

    // The fatal set-up error text, when the parameter registry could not be built.
    QString StartupError;

private:
    std::unique_ptr<ISettingsStore> store_;
    MessageService* messages_;
    FileDialogService* fileDialogs_ = nullptr;
    DesktopService* desktop_ = nullptr;
    ScriptedFileDialogService noFileDialogs_;
    ScriptedDesktopService noDesktop_;
    std::unique_ptr<QTemporaryDir> privateFolder_;
};
