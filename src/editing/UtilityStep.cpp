// Step 2: the utility's rates, demand charge and rebate, which apply to the whole project.
#include "editing/UtilityStep.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "editing/ParameterEdits.h"
#include "settings/Session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Keeps references, so the session and the edit set must outlive the step.
UtilityStep::UtilityStep(Session& session, ParameterEditSet& edits, QObject* parent)
    : QObject(parent), session_(session), edits_(edits) {}

// Creates every widget the other methods use, so it must run before ShowCurrency, ShowChoices,
// ShowProjectChoices, PrepareNewProject or bibStp2_RstrClick.
QWidget* UtilityStep::BuildPage(QWidget* parent) {
    QWidget* page = FormUi::Panel(QStringLiteral("Step2"), parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(
        FormUi::Heading(QStringLiteral("lblStp2_Titl"), QStringLiteral("Utility Information"), page));

    QFrame* section =
        FormUi::Section(QStringLiteral("pnlStp2_UtilInfo"), QStringLiteral("Rates and Charges"), page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(14);
    // Columns: 0 caption, 1 currency sign, 2 edit, 3 rebate interval, 4 gap, 5 description, which
    // takes the spare width.
    grid->setColumnMinimumWidth(4, 24);
    grid->setColumnStretch(5, 1);
    FormUi::SectionBody(section)->addLayout(grid);

    auto description = [&](int row, const QString& text) {
        QLabel* note = FormUi::Note(text, section);
        note->setMinimumWidth(330);
        note->setContentsMargins(0, 3, 0, 0);
        grid->addWidget(note, row, 5);
    };
    // Captions as high as the edits, so that their texts share a line with the edits' texts.
    const int lineHeight = QLineEdit().sizeHint().height();
    auto caption = [&](const QString& text, int row) {
        QLabel* label = FormUi::Caption(QString(), text, section);
        label->setMinimumHeight(lineHeight);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
    };
    // n is the parameter number given to the edit set and to UtilityEditChanged. currency is a
    // 1-based slot: currency 3 gives the name Curr_03 and slot 2 of currencyLabels_.
    auto amountRow = [&](int row, const QString& text, int n, int currency) {
        caption(text, row);
        QLabel* symbol = FormUi::Unit(QStringLiteral("Curr_%1").arg(currency, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("$"), section);
        symbol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        symbol->setMinimumHeight(lineHeight);
        currencyLabels_[size_t(currency - 1)] = symbol;
        grid->addWidget(symbol, row, 1, Qt::AlignTop);
        ParameterEdit* edit = edits_.NewParamEdit(n, section, 80);
        grid->addWidget(edit, row, 2, Qt::AlignTop);
        // textChanged fires for code and typing alike, keeping ProjectData in step with whatever
        // the edit shows.
        connect(edit, &QLineEdit::textChanged, this,
                [this, n](const QString& text) { UtilityEditChanged(n, text); });
        // In a multi-system project these values belong to no system whose comparison would
        // notice the change, so the person's typing itself marks the project.
        connect(edit, &QLineEdit::textEdited, this, [this] { session_.ProjectModified = true; });
        return edit;
    };

    caption(QStringLiteral("Utility:"), 0);
    utilityName_ = new QLineEdit(section);
    utilityName_->setObjectName(QStringLiteral("UtilityName"));
    utilityName_->setMaxLength(45);
    utilityName_->setMinimumWidth(300);
    InstallFileTextFilter(utilityName_, TextRefusedKeys());
    // The name spans columns 1 to 4, past the sign, edit and rebate columns.
    grid->addWidget(utilityName_, 0, 1, 1, 4, Qt::AlignTop);
    description(0, QStringLiteral("Name of the utility."));
    connect(utilityName_, &QLineEdit::textChanged, this, &UtilityStep::UtilityNameChanged);

    // Parameters 4 to 7 map to the four rate fields in UtilityEditChanged.
    amountRow(1, QStringLiteral("Cost per kWh:"), 4, 1);
    description(1, QStringLiteral("Rate the utility company charges for your electricity."));
    amountRow(2, QStringLiteral("Alternate Rate:"), 5, 2);
    description(
        2,
        QStringLiteral("Alternative rate, e.g, a \"night rate\", \"off-peak rate\", \"summer rate\", etc. ") +
            QStringLiteral("When the utility charges a different rate at certain times of the day or year."));
    amountRow(3, QStringLiteral("Demand Charge:"), 6, 3);
    description(
        3, QStringLiteral("In many industrial settings, the utility charges customers not only for the total "
                          "amount of power used,") +
               QLatin1Char(' ') +
               QStringLiteral("but also for the maximum demand. (Average maximum power drawn over the "
                              "billing period). "));
    amountRow(4, QStringLiteral("Utility Rebate:"), 7, 4);
    {
        auto* interval = new QHBoxLayout;
        interval->setSpacing(12);
        interval->setContentsMargins(0, 2, 0, 0);
        incentive01_ = new QRadioButton(QStringLiteral("One-time"), section);
        incentive01_->setObjectName(QStringLiteral("Incentive01"));
        incentive02_ = new QRadioButton(QStringLiteral("Yearly"), section);
        incentive02_->setObjectName(QStringLiteral("Incentive02"));
        auto* group = new QButtonGroup(section);
        group->addButton(incentive01_);
        group->addButton(incentive02_);
        incentive01_->setChecked(true);
        interval->addWidget(incentive01_);
        interval->addWidget(incentive02_);
        grid->addLayout(interval, 4, 3, Qt::AlignTop);
        // Only Yearly's toggle is watched. In an exclusive group it toggles whenever the choice
        // changes, so RebateYearly follows both buttons, including changes made from code.
        connect(incentive02_, &QRadioButton::toggled, this,
                [this](bool yearly) { session_.ProjectData.RebateYearly = yearly; });
        // clicked fires only for a person's click, not for setChecked, so only the person marks
        // the project.
        for (QRadioButton* r : {incentive01_, incentive02_})
            connect(r, &QRadioButton::clicked, this, [this] { session_.ProjectModified = true; });
    }
    description(
        4, QStringLiteral("Some utilities offer a one-time or yearly incentive for customers that install a "
                          "drive system."));
    FormUi::SectionBody(section)->addStretch(1);
    layout->addWidget(section);

    QFrame* demand = FormUi::Section(QStringLiteral("pnlStp2_DmndUnit"), QStringLiteral("Demand"), page);
    auto* demandLine = new QHBoxLayout;
    demandLine->addWidget(
        FormUi::Caption(QString(), QStringLiteral("Demand Charges and Rebates are per:"), demand));
    kvaKw_ = new QComboBox(demand);
    kvaKw_->setObjectName(QStringLiteral("KvaKw"));
    kvaKw_->addItems({QStringLiteral("KW"), QStringLiteral("KVA")});
    InstallKeyFilter(kvaKw_, KeyFilter::Mode::Refuse, ListRefusedKeys());
    demandLine->addWidget(kvaKw_);
    demandLine->addStretch(1);
    FormUi::SectionBody(demand)->addLayout(demandLine);
    layout->addWidget(demand);
    connect(kvaKw_, &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.ProjectData.DemandUnit = std::max(index, 0); });
    // Only the person's choice: showing a system or a file sets the list from code.
    connect(kvaKw_, &QComboBox::activated, this, [this] { session_.ProjectModified = true; });

    auto* restoreLine = new QHBoxLayout;
    QPushButton* restore =
        FormUi::Button(QStringLiteral("bibStp2_Rstr"), QStringLiteral("Restore"),
                       QStringLiteral("Restore default values for utility information"), page);
    restore->setMinimumWidth(112);
    restoreLine->addWidget(restore);
    restoreLine->addStretch(1);
    layout->addLayout(restoreLine);
    layout->addStretch(1);
    connect(restore, &QPushButton::clicked, this, [this] {
        // The snapshot compares only the fields Restore can change through the rate edits and
        // choices. Clearing the name marks the project on its own through UtilityNameChanged.
        const ProjectDataModel before = session_.ProjectData;
        bibStp2_RstrClick();
        const ProjectDataModel& after = session_.ProjectData;
        if (before.UtilityRateText != after.UtilityRateText || before.AltRateText != after.AltRateText ||
            before.DemandChargeText != after.DemandChargeText ||
            before.ProjectRebateText != after.ProjectRebateText || before.DemandUnit != after.DemandUnit ||
            before.RebateYearly != after.RebateYearly)
            session_.ProjectModified = true;
    });
    return page;
}

void UtilityStep::UtilityEditChanged(int n, const QString& text) {
    ProjectDataModel& d = session_.ProjectData;
    switch (n) {
    case 4:
        d.UtilityRateText = text;
        break;
    case 5:
        d.AltRateText = text;
        break;
    case 6:
        d.DemandChargeText = text;
        break;
    case 7:
        d.ProjectRebateText = text;
        break;
    // Parameter numbers other than 4 to 7 are ignored.
    default:
        break;
    }
}

void UtilityStep::bibStp2_RstrClick() {
    // Set from code, the radios and list still write ProjectData through toggled and
    // currentIndexChanged, but they do not mark the project.
    incentive01_->setChecked(true);
    incentive02_->setChecked(false);
    kvaKw_->setCurrentIndex(0);
    utilityName_->clear();
    // Parameters 5, 6, 13, 7 and 4 are shown at their defaults.
    for (int n : {5, 6, 13, 7, 4}) session_.Params.ShowParamDefault(n);
}

void UtilityStep::UtilityNameChanged(const QString& text) {
    // Equal text returns early, so showing the name already in the model does not mark the
    // project.
    if (session_.ProjectData.UtilityName == text) return;
    session_.ProjectData.UtilityName = text;
    session_.ProjectModified = true;
}

void UtilityStep::ShowCurrency(const QString& symbol) {
    // Each of the four slots is filled by amountRow in BuildPage before this can run.
    for (QLabel* label : currencyLabels_) label->setText(symbol);
}

// Set from code, so clicked and activated do not fire: ProjectData follows the controls, but the
// project is not marked modified.
void UtilityStep::ShowChoices(const QString& utilityName, int demandUnit, bool rebateOneTime) {
    incentive01_->setChecked(rebateOneTime);
    incentive02_->setChecked(!rebateOneTime);
    kvaKw_->setCurrentIndex(demandUnit);
    utilityName_->setText(utilityName);
}

void UtilityStep::ShowProjectChoices() {
    const ProjectDataModel& d = session_.ProjectData;
    // The model keeps RebateYearly while the controls take the one-time flag, hence the negation.
    ShowChoices(d.UtilityName, d.DemandUnit, !d.RebateYearly);
}

void UtilityStep::PrepareNewProject() {
    // If Yearly was checked, its toggle sets RebateYearly to false. If One-time was already
    // checked, nothing changes.
    incentive01_->setChecked(true);
}
