// Step 3 of a multi-system project: the systems tree, the tabs that describe its selection, and the
// buttons of the system list.
#include "editing/ProjectOverview.h"

#include "editing/FormWidgets.h"
#include "editing/SystemEstimates.h"
#include "editing/SystemsTree.h"
#include "results/ListItems.h"
#include "results/ResultsFormat.h"
#include "results/SystemTexts.h"
#include "settings/Session.h"

#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Image indexes of the tree's pictures.
enum TreeImage : int { imProject = 0, imFan = 1, imPump = 2, imCoolingTower = 3, imSystem = 4 };

// The order of the names must match TreeImage: project is 0, fan 1, pump 2, cooling tower 3 and
// system 4.
std::vector<QIcon> TreeImages() {
    std::vector<QIcon> images;
    for (const char* name : {"project", "fan", "pump", "cooling_tower", "system"})
        images.emplace_back(QStringLiteral(":/editing/images/tree_%1.svg").arg(QLatin1String(name)));
    return images;
}

// The text of the application list item whose data equals appType.
QString ApplicationName(int appType) {
    return ItemTextOfData(ApplicationItems(), appType);
}

// A caption and its value on one line, in a panel that can be hidden as a whole.
QWidget* Line(QWidget* parent, const QString& panelName, const QString& captionName, const QString& caption,
              const QString& valueName) {
    // A non-empty panelName lets UpdateMainSystemData find and hide the whole line; the caption's
    // minimum width of 120 keeps the values of a group in one column.
    QWidget* line = FormUi::Panel(panelName, parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* c = FormUi::Caption(captionName, caption, line);
    c->setMinimumWidth(120);
    layout->addWidget(c);
    QLabel* v = FormUi::ResultLabel(valueName, line);
    v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(v, 1);
    return line;
}

// Adds a section title to the column and returns an indented body layout (left margin 10) into
// which the lines of that group go.
QVBoxLayout* Group(QVBoxLayout* column, QWidget* parent, const QString& title,
                   const QString& titleName = {}) {
    column->addWidget(FormUi::Label(titleName, title, parent, "section"));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 0, 4);
    body->setSpacing(1);
    column->addLayout(body);
    return body;
}

} // namespace

ProjectOverview::ProjectOverview(Session& session, QObject* parent) : QObject(parent), session_(session) {}

ProjectOverview::~ProjectOverview() = default;

// ---- Building -----------------------------------------------------------------------------------

QWidget* ProjectOverview::BuildPanel(QWidget* parent) {
    // Creates every widget the other methods use (tree_, tabs_, the labels, the menu), so it must
    // run before them.
    QWidget* panel = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt"), parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FormUi::Heading(QString(), QStringLiteral("Project Overview"), panel));
    auto* counter = new QHBoxLayout;
    QLabel* counterCaption = FormUi::Label(
        QString(), QStringLiteral("Number of systems currently defined in this project:"), panel);
    counter->addWidget(counterCaption);
    systemCounterLabel_ =
        FormUi::Label(QStringLiteral("SystemCounterLabel"), QStringLiteral("0"), panel, "value");
    systemCounterLabel_->setAccessibleName(counterCaption->text());
    counter->addWidget(systemCounterLabel_);
    counter->addStretch(1);
    layout->addLayout(counter);

    auto* splitter = new QSplitter(Qt::Horizontal, panel);
    splitter->setObjectName(QStringLiteral("splStp3_ProjMgmt"));
    // Neither side can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    tree_ = new SystemsTreeWidget(splitter);
    tree_->SetImages(TreeImages());
    tree_->setMinimumWidth(220);
    tabs_ = new QTabWidget(splitter);
    tabs_->setObjectName(QStringLiteral("tpcSystems"));
    tabs_->setAccessibleName(QStringLiteral("System information"));
    // The four tabs are always present; ShowTabs only hides and shows them, so their indexes never
    // change.
    ttsNavigation_ = BuildNavigationTab();
    ttsApplTypeAggr_ = BuildCategoryTab();
    ttsMainSystemData_ = BuildSystemTab();
    ttsDutyCycleData_ = BuildDutyCycleTab();
    tabs_->addTab(ttsNavigation_, QStringLiteral("Navigation: "));
    tabs_->addTab(ttsApplTypeAggr_, QStringLiteral("Fan Systems:"));
    tabs_->addTab(ttsMainSystemData_, QStringLiteral("Main System Data: "));
    tabs_->addTab(ttsDutyCycleData_, QStringLiteral("Duty Cycle Data: "));
    splitter->addWidget(tree_);
    splitter->addWidget(tabs_);
    // The tree takes 2 parts of the width and the tabs 5.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    layout->addWidget(splitter, 1);

    // The list's buttons and the same commands on the tree's pop-up menu.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    struct ButtonSpec {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // Order matters: made[0..4] below are connected by position, and a stretch after index 3
    // pushes Print to the right edge.
    const ButtonSpec specs[] = {
        {"Edit", "&Edit System", "Edit system"},
        {"Remove", "&Remove System", "Remove a system from the active project"},
        {"Add", "&Add System", "Add a new system to the active project"},
        {"Calc", "&System Calculation", "Show system calculations"},
        {"PrintButton", "Print", "Print Project Report"},
    };
    QPushButton* made[5] = {};
    for (int i = 0; i < 5; ++i) {
        made[i] = FormUi::Button(QString::fromLatin1(specs[i].name), QString::fromLatin1(specs[i].caption),
                                 QString::fromLatin1(specs[i].hint), panel);
        made[i]->setMinimumWidth(120);
        buttons->addWidget(made[i]);
        if (i == 3) buttons->addStretch(1);
    }
    layout->addLayout(buttons);
    // Buttons, menu and keyboard all send editRequested(false); only a double click sends true.
    connect(made[0], &QPushButton::clicked, this, [this] { emit editRequested(false); });
    connect(made[1], &QPushButton::clicked, this, &ProjectOverview::removeRequested);
    connect(made[2], &QPushButton::clicked, this, &ProjectOverview::addRequested);
    connect(made[3], &QPushButton::clicked, this, &ProjectOverview::calculationRequested);
    connect(made[4], &QPushButton::clicked, this, &ProjectOverview::printRequested);

    ppmSystems_ = new QMenu(panel);
    ppmSystems_->setObjectName(QStringLiteral("ppmSystems"));
    connect(ppmSystems_->addAction(QStringLiteral("&Add System")), &QAction::triggered, this,
            &ProjectOverview::addRequested);
    connect(ppmSystems_->addAction(QStringLiteral("&Edit System")), &QAction::triggered, this,
            [this] { emit editRequested(false); });
    connect(ppmSystems_->addAction(QStringLiteral("System Calculation")), &QAction::triggered, this,
            &ProjectOverview::calculationRequested);
    ppmSystems_->addSeparator();
    connect(ppmSystems_->addAction(QStringLiteral("Remove System")), &QAction::triggered, this,
            &ProjectOverview::removeRequested);

    // The tabs follow a selection change the person makes in the tree.
    connect(tree_, &SystemsTreeWidget::selectionChangedByPerson, this, &ProjectOverview::RefreshSelection);
    connect(tree_, &SystemsTreeWidget::dropped, this, [this] {
        // The order is the project's: the file and the report list the systems in it.
        session_.ProjectModified = true;
        RefreshSelection();
    });
    connect(tree_, &SystemsTreeWidget::deleteRequested, this, &ProjectOverview::removeRequested);
    connect(tree_, &SystemsTreeWidget::editRequested, this, [this] { emit editRequested(false); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { emit editRequested(true); });
    connect(tree_, &QWidget::customContextMenuRequested, this, &ProjectOverview::ShowMenu);
    // Switching tabs may draw a pending duty-cycle chart.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { DrawDutyChart(); });

    // The drive selection of the overview is never shown.
    QWidget* selection = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_DrivSele"), panel);
    selection->hide();
    return panel;
}

// Static help text under question headings, plus the Customer Information button.
QWidget* ProjectOverview::BuildNavigationTab() {
    QWidget* tab = FormUi::Panel(QStringLiteral("ttsNavigation"), nullptr);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(3);
    layout->addWidget(FormUi::Label(QString(), QStringLiteral("Navigation Help:"), tab, "heading"));
    // Each question becomes a section label, and each of its answers becomes a word-wrapped note
    // indented by 14.
    const std::vector<std::pair<const char*, std::vector<const char*>>> help = {
        {"How to add a system to the current project:",
         {"Click on the 'Add System' button.",
          "Use the alternate mouse button to click on any of the project categories and then select 'Add "
          "System'."}},
        {"How to change the project name:", {"Go to Step 1 and change 'Project'."}},
        {"How to modifiy an existing system:",
         {"Select a system and then click on the 'Edit System' button.",
          "Use the alternate mouse button on any of the defined systems and then select 'Edit System'."}},
        {"How to remove a system from your project:",
         {"Select a system and then click on the 'Remove System' button.",
          "Use the alternate mouse button on any of the defined systems and then select 'Remove System'."}},
        {"How to modifiy the name of an existing system:",
         {"Select a system and then click on the 'Edit System' button and change 'Name'."}},
    };
    for (const auto& [question, answers] : help) {
        layout->addSpacing(6);
        layout->addWidget(FormUi::Label(QString(), QString::fromLatin1(question), tab, "section"));
        for (const char* answer : answers) {
            QLabel* a = FormUi::Label(QString(), QString::fromLatin1(answer), tab, "note");
            a->setWordWrap(true);
            a->setContentsMargins(14, 0, 0, 0);
            layout->addWidget(a);
        }
    }
    layout->addSpacing(10);
    QPushButton* customer =
        FormUi::Button(QStringLiteral("BitBtn25"), QStringLiteral("Customer Information"), QString(), tab);
    auto* row = new QHBoxLayout;
    row->addWidget(customer);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(customer, &QPushButton::clicked, this, &ProjectOverview::customerInformationRequested);
    return tab;
}

// Count and power labels, filled in by UpdateSystemsAggregates for the selected application
// category.
QWidget* ProjectOverview::BuildCategoryTab() {
    QWidget* tab = FormUi::Panel(QStringLiteral("ttsApplTypeAggr"), nullptr);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(FormUi::Label(QString(), QStringLiteral("Information:"), tab, "section"));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 0, 0, 0);
    QLabel* countCaption = FormUi::Caption(QString(), QStringLiteral("Number of Systems:"), tab);
    aggregateCount_ =
        FormUi::Label(QStringLiteral("lblApplTypeAggr_NumbOfSyst_Valu"), QStringLiteral("0"), tab, "value");
    QLabel* powerCaption = FormUi::Caption(QString(), QStringLiteral("Total Power:"), tab);
    aggregatePower_ =
        FormUi::Label(QStringLiteral("lblApplTypeAggr_TotlPowr_Valu"), QStringLiteral("0"), tab, "value");
    countCaption->setBuddy(aggregateCount_);
    powerCaption->setBuddy(aggregatePower_);
    aggregateCount_->setAccessibleName(QStringLiteral("Number of Systems"));
    aggregatePower_->setAccessibleName(QStringLiteral("Total Power"));
    grid->addWidget(countCaption, 0, 0);
    grid->addWidget(aggregateCount_, 0, 1);
    grid->addWidget(powerCaption, 1, 0);
    grid->addWidget(aggregatePower_, 1, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return tab;
}

// Read-only lines for the selected system, and a duty-cycle table on the right.
QWidget* ProjectOverview::BuildSystemTab() {
    QWidget* tab = FormUi::Panel(QStringLiteral("ttsMainSystemData"), nullptr);
    auto* outer = new QHBoxLayout(tab);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    // Each value label's name is this prefix plus a suffix, for example "lblStp3_ProjMgmt_" +
    // "SystIden_Valu".
    const QString p = QStringLiteral("lblStp3_ProjMgmt_");
    auto line = [&](QVBoxLayout* group, const QString& caption, const QString& value,
                    const QString& panel = {}, const QString& captionName = {}) {
        group->addWidget(Line(tab, panel, captionName, caption, p + value));
    };

    // Only Flow Control, Minimum Head, Days per Week and Weeks per Year get a panel name, since
    // these are the lines UpdateMainSystemData hides.
    QVBoxLayout* system = Group(left, tab, QStringLiteral("System Data:"));
    line(system, QStringLiteral("Name:"), QStringLiteral("SystIden_Valu"));
    line(system, QStringLiteral("Type:"), QStringLiteral("ApplType_Valu"));
    line(system, QStringLiteral("Flow Control:"), QStringLiteral("FlowType_Valu"),
         QStringLiteral("pnlStp3_ProjMgmt_FlowType"));
    line(system, QStringLiteral("Minimum Head:"), QStringLiteral("FlowMiniHead_Valu"),
         QStringLiteral("pnlStp3_ProjMgmt_FlowMiniHead"));

    QVBoxLayout* motor = Group(left, tab, QStringLiteral("Motor Data:"));
    line(motor, QStringLiteral("Power:"), QStringLiteral("MotrPowr_Valu"));
    line(motor, QStringLiteral("Efficiency:"), QStringLiteral("MotrEffc_Valu"), {},
         p + QStringLiteral("MotrEffc"));
    line(motor, QStringLiteral("On Drive:"), QStringLiteral("DrivMotrEffc_Valu"), {},
         p + QStringLiteral("DrivMotrEffc"));
    line(motor, QStringLiteral("Voltage:"), QStringLiteral("MotrVltg_Valu"));
    line(motor, QStringLiteral("FLA:"), QStringLiteral("MotrFla_Valu"));

    QVBoxLayout* drive =
        Group(left, tab, QStringLiteral("Adjustable Speed Drive Data:"), p + QStringLiteral("DrivData"));
    line(drive, QStringLiteral("Drive Cost:"), QStringLiteral("DrivPric_Valu"));
    line(drive, QStringLiteral("Install Cost:"), QStringLiteral("DrivInstCost_Valu"));
    line(drive, QStringLiteral("Utility Rebate:"), QStringLiteral("UtilDmndChrgRebt_Valu"));
    line(drive, QStringLiteral("# Systems:"), QStringLiteral("NumbOfSyst_Valu"));

    QVBoxLayout* hours = Group(left, tab, QStringLiteral("Hours of Operation:"));
    line(hours, QStringLiteral("Hours per Day:"), QStringLiteral("HorsPerDayOrYear_Valu"), {},
         p + QStringLiteral("HorsPerDayOrYear"));
    line(hours, QStringLiteral("Days per Week:"), QStringLiteral("DaysPerWeek_Valu"),
         QStringLiteral("pnlStp3_ProjMgmt_DaysPerWeek"), p + QStringLiteral("DaysPerWeek"));
    line(hours, QStringLiteral("Weeks per Year:"), QStringLiteral("WeekPerYear_Valu"),
         QStringLiteral("pnlStp3_ProjMgmt_WeekPerYear"), p + QStringLiteral("WeekPerYear"));

    QVBoxLayout* incentive = Group(left, tab, QStringLiteral("Incentive:"));
    line(incentive, QStringLiteral("Utility Incentive:"), QStringLiteral("UtilMotrPowrRebt_Valu"));
    left->addStretch(1);
    outer->addLayout(left, 3);

    // The duty-cycle table.
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(FormUi::Label(QString(), QStringLiteral("Duty Cycle:"), tab, "section"));
    auto* header = new QHBoxLayout;
    // 28 matches the fixed width of the row numbers below, so the headers sit over their columns.
    header->addSpacing(28);
    for (const char* caption : {"Flow (%)", "Time (%)"})
        header->addWidget(FormUi::Label(QString(), QString::fromLatin1(caption), tab, "note"), 1);
    QWidget* labelHeader = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_FlowPercLabl"), tab);
    auto* labelHeaderLayout = new QHBoxLayout(labelHeader);
    labelHeaderLayout->setContentsMargins(0, 0, 0, 0);
    labelHeaderLayout->addWidget(
        FormUi::Label(QStringLiteral("lblStp3_ProjMgmt_FlowPercLabl"), QString(), labelHeader, "note"));
    // 45 matches pointLabel's fixed width in each row.
    labelHeader->setFixedWidth(45);
    header->addWidget(labelHeader);
    header->addWidget(FormUi::Label(QString(), QStringLiteral("Rate"), tab, "note"), 1);
    right->addLayout(header);
    // One panel per duty row, with names carrying the row number. For example, row 3 gets the text
    // "03." and the labels FlowPerc3_Valu and FlowTime3_Valu.
    for (int i = 1; i <= kDutyRows; ++i) {
        QWidget* rowPanel =
            FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_FlowPercAndFlowTime%1").arg(i), tab);
        auto* l = new QHBoxLayout(rowPanel);
        l->setContentsMargins(0, 0, 0, 0);
        QLabel* number = FormUi::Label(QStringLiteral("lblStp3_ProjMgmt_DutyCycl%1").arg(i),
                                       QStringLiteral("%1.").arg(i, 2, 10, QLatin1Char('0')), rowPanel);
        number->setFixedWidth(28);
        l->addWidget(number);
        l->addWidget(
            FormUi::Label(p + QStringLiteral("FlowPerc%1_Valu").arg(i), QString(), rowPanel, "value"), 1);
        l->addWidget(
            FormUi::Label(p + QStringLiteral("FlowTime%1_Valu").arg(i), QString(), rowPanel, "value"), 1);
        QLabel* pointLabel =
            FormUi::Label(p + QStringLiteral("FlowPercLabl%1_Valu").arg(i), QString(), rowPanel, "value");
        pointLabel->setFixedWidth(45);
        l->addWidget(pointLabel);
        l->addWidget(
            FormUi::Label(p + QStringLiteral("UtilAltrRate%1_Valu").arg(i), QString(), rowPanel, "value"), 1);
        right->addWidget(rowPanel);
    }
    right->addStretch(1);
    outer->addLayout(right, 2);
    return tab;
}

// Only the chart view; its content comes from SetDutyChart.
QWidget* ProjectOverview::BuildDutyCycleTab() {
    QWidget* tab = FormUi::Panel(QStringLiteral("ttsDutyCycleData"), nullptr);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    dutyChartView_ = new QChartView(tab);
    dutyChartView_->setObjectName(QStringLiteral("chtDutyCycle"));
    dutyChartView_->setAccessibleName(QStringLiteral("Duty cycle chart"));
    dutyChartView_->setRenderHint(QPainter::Antialiasing);
    dutyChartView_->setFrameShape(QFrame::NoFrame);
    dutyChartView_->setBackgroundBrush(Qt::white);
    layout->addWidget(dutyChartView_, 1);
    return tab;
}

void ProjectOverview::ShowMenu(const QPoint& pos) {
    // Right-clicking an unselected node makes it current before the menu opens, so the commands
    // act on that node; a click on empty space keeps the selection.
    if (QTreeWidgetItem* item = tree_->itemAt(pos); item && !item->isSelected()) {
        tree_->setCurrentItem(item); // a person's choice: the tabs follow it
    }
    ppmSystems_->popup(tree_->viewport()->mapToGlobal(pos));
}

// ---- The tree -----------------------------------------------------------------------------------

void ProjectOverview::Update_System_Counter() {
    systemCounterLabel_->setText(QString::number(session_.SystemCount()));
}

void ProjectOverview::InitializeSystemsUi(TreeSettings& settings, bool withSystems) {
    // Clears the category map to -1 before refilling it, so no mapping survives from an earlier
    // tree.
    settings.ImageIndex = settings.SelectedIndex = imProject;
    settings.Categories.clear();
    for (int& c : categoryOfApplication_) c = -1;
    if (!withSystems) {
        // A single placeholder category: the map stays all -1, so any system node would be
        // refused.
        settings.Categories.push_back({imFan, imFan, QStringLiteral("No Systems Defined")});
        return;
    }
    const int images[] = {imFan, imPump, imCoolingTower};
    // Categories are pushed in the order fan, pump, cooling tower, and each application maps to
    // its position. For example, pump maps to 1. images is indexed by the application value
    // itself.
    for (int app : {atFan, atPump, atCoolingTower}) {
        categoryOfApplication_[app] = int(settings.Categories.size());
        settings.Categories.push_back(
            {images[app], images[app], ApplicationName(app) + QStringLiteral(" Systems")});
    }
}

bool ProjectOverview::RebuildTree() {
    TreeSettings settings;
    // Real categories are used for ProjectType 0 or when any system exists; otherwise the
    // placeholder is used.
    InitializeSystemsUi(settings, session_.ProjectType == 0 || session_.SystemCount() > 0);
    settings.RootText = ProjectDisplayName(session_);
    // The old tree is destroyed before the new one is built on the same widget.
    systemTree_.reset();
    systemTree_ = std::make_unique<SystemsTree>(settings, tree_);
    return systemTree_->Ready();
}

void ProjectOverview::LoadSystemTree() {
    if (!RebuildTree()) return;
    // The last system is made current, so its node is the one added as selected.
    if (session_.SystemCount() > 0) session_.CurrentSystem = session_.SystemCount();
    // The order the systems were given in this session stands; an opened project starts in the
    // file's order, which is the order of the indexes.
    std::vector<int> order;
    if (session_.ProjectType == 1) {
        session_.BuildSystemDisplayOrder();
        order = session_.SystemDisplayOrder;
    } else {
        for (int k = 1; k <= session_.SystemCount(); ++k) order.push_back(k);
    }
    // RefreshSelection afterwards resets CurrentSystem from whichever node the tree reports as
    // selected.
    for (int k : order) AddSystemNode(k);
    RefreshSelection();
}

int ProjectOverview::GetSystemCategory(int appType) const {
    // Values outside 0..2 give -1 without touching the map.
    return appType >= 0 && appType <= 2 ? categoryOfApplication_[appType] : -1;
}

int ProjectOverview::GetSystemApplicationType(int category) const {
    for (int app = 0; app < 3; ++app)
        if (category >= 0 && categoryOfApplication_[app] == category) return app;
    return -1;
}

int ProjectOverview::IndexOfSystem(const void* system) const {
    // Matches by object identity among the systems in use, so an object past SystemCount gives -1.
    for (int k = 1; k <= session_.SystemCount(); ++k)
        if (session_.Project.System(k) == system) return k;
    return -1;
}

bool ProjectOverview::AddSystemNode(int k) {
    const SystemAnalysis* system = session_.Project.System(k);
    // Fails without a tree, for an invalid index, or, below, when the application has no category
    // (placeholder tree).
    if (!systemTree_ || !system || !session_.Project.IsValidSystem(k)) return false;
    // With no current system, the last index is taken, so exactly the node whose k matches it is
    // marked selected.
    if (session_.CurrentSystem <= 0) session_.CurrentSystem = session_.SystemCount();
    TreeNodeRecord node;
    node.ImageIndex = node.SelectedIndex = imSystem;
    node.Category = GetSystemCategory(system->AppType());
    if (node.Category < 0) return false;
    node.Data = system;
    node.Selected = k == session_.CurrentSystem;
    node.Text = SystemDisplayName(session_, k);
    return systemTree_->AddNode(node) != nullptr;
}

void ProjectOverview::UpdateSystemNode(int k) {
    const SystemAnalysis* system = session_.Project.System(k);
    TreeNodeRecord node;
    // The node is located by its system object; if it is not found, nothing changes.
    if (!systemTree_ || !system || !systemTree_->FindByData(system, node)) return;
    node.Category = GetSystemCategory(system->AppType());
    // Category and text are recomputed from the system, because its application or name may have
    // changed.
    if (node.Category < 0) return;
    node.Text = SystemDisplayName(session_, k);
    systemTree_->UpdateCurrent(node);
    RefreshSelection();
}

void ProjectOverview::SelectSystemNode(int k) {
    const SystemAnalysis* system = session_.Project.System(k);
    TreeNodeRecord node;
    if (!systemTree_ || !system || !systemTree_->FindByData(system, node)) return;
    node.Selected = true;
    systemTree_->UpdateCurrent(node);
    RefreshSelection();
}

void ProjectOverview::RemoveSystemNode(int k) {
    TreeNodeRecord node;
    // DeleteCurrent acts on the node FindByData has just located.
    if (systemTree_ && systemTree_->FindByData(session_.Project.System(k), node))
        systemTree_->DeleteCurrent();
}

void ProjectOverview::RepointSystemNode(int from, int to) {
    TreeNodeRecord node;
    if (!systemTree_ || !systemTree_->FindByData(session_.Project.System(from), node)) return;
    node.Data = session_.Project.System(to);
    // An unnamed system is named by its index, which has just changed.
    node.Text = SystemDisplayName(session_, to);
    systemTree_->UpdateCurrent(node);
}

void ProjectOverview::RefreshProjectNode() {
    // Only the root's text and images change; the categories and systems stay.
    if (!systemTree_) return;
    TreeSettings settings;
    settings.ImageIndex = settings.SelectedIndex = imProject;
    settings.RootText = ProjectDisplayName(session_);
    systemTree_->UpdateRoot(settings);
}

// ---- The selection ------------------------------------------------------------------------------

void ProjectOverview::RefreshSelection() {
    // Cleared first, so it stays -1 unless a system node is selected and found among the systems
    // in use.
    session_.CurrentSystem = -1;
    TreeNodeRecord node;
    if (systemTree_ && systemTree_->GetSelected(node)) {
        // A negative category means the root: only Navigation is shown.
        if (node.Category < 0) {
            ShowTabs(ttsNavigation_, {});
        } else if (node.Data) {
            // Once a system is selected, the Duty Cycle tab stays open if it already is; otherwise
            // Main System Data opens. Both stay visible.
            ShowTabs(tabs_->currentWidget() == ttsDutyCycleData_ ? ttsDutyCycleData_ : ttsMainSystemData_,
                     {ttsMainSystemData_, ttsDutyCycleData_});
            const int k = IndexOfSystem(node.Data);
            if (k > 0) {
                session_.CurrentSystem = k;
                UpdateMainSystemData(k);
            }
            SelectApplicationTypeUi(node.Category);
        } else if (session_.SystemCount() > 0 || session_.ProjectType == 0) {
            const bool application = GetSystemApplicationType(node.Category) >= 0;
            ShowTabs(application ? ttsApplTypeAggr_ : ttsNavigation_, {});
            UpdateSystemsAggregates(node.Category);
            SelectApplicationTypeUi(node.Category);
        } else {
            ShowTabs(ttsNavigation_, {});
        }
    }
    // Runs in every case, even without a tree, so the display order and the selectionRefreshed
    // listeners always see the current tree.
    BuildSystemDisplayOrder();
    emit selectionRefreshed();
}

// Makes show visible and current first, so the current tab is never one of those about to be
// hidden. Of the rest, only the pages in visible stay shown. For example, with a system node, Main
// and Duty show and Navigation and Fan Systems are hidden.
void ProjectOverview::ShowTabs(QWidget* show, const std::vector<QWidget*>& visible) {
    const int index = tabs_->indexOf(show);
    tabs_->setTabVisible(index, true);
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    for (int i = 0; i < tabs_->count(); ++i) {
        if (i == index) continue;
        QWidget* page = tabs_->widget(i);
        tabs_->setTabVisible(i, std::find(visible.begin(), visible.end(), page) != visible.end());
    }
}

void ProjectOverview::SelectApplicationTypeUi(int category) {
    // Categories that are not an application emit nothing.
    const int app = GetSystemApplicationType(category);
    if (app >= 0) emit applicationSelected(app);
}

// Sets only which lines are visible: Minimum Head for pumps, Flow Control except for cooling
// towers, and days and weeks unless HoursMode is 1. The values come with systemSelected.
void ProjectOverview::UpdateMainSystemData(int k) {
    const SystemAnalysis* system = session_.Project.System(k);
    if (!system) return;
    QWidget* tab = ttsMainSystemData_;
    auto show = [tab](const char* name, bool visible) {
        if (auto* w = tab->findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(visible);
    };
    show("pnlStp3_ProjMgmt_FlowMiniHead", system->AppType() == atPump);
    show("pnlStp3_ProjMgmt_FlowType", system->AppType() != atCoolingTower);
    const bool perDay = system->HoursMode() != 1;
    show("pnlStp3_ProjMgmt_DaysPerWeek", perDay);
    show("pnlStp3_ProjMgmt_WeekPerYear", perDay);
    emit systemSelected(k);
}

// Counts the systems of the category's application and sums their motor power in kW or hp,
// following MetricPower. For example, two fans of 5 and 7.5 hp give 2 and 12.5.
void ProjectOverview::UpdateSystemsAggregates(int category) {
    const int app = GetSystemApplicationType(category);
    if (app < 0) return;
    tabs_->setTabText(tabs_->indexOf(ttsApplTypeAggr_), ApplicationName(app) + QStringLiteral(" Systems:"));
    const bool metric = session_.Project.MetricPower();
    int count = 0;
    double power = 0;
    // Assumes every index 1..SystemCount gives a system, since s is dereferenced unchecked.
    for (int k = 1; k <= session_.SystemCount(); ++k) {
        const SystemAnalysis* s = session_.Project.System(k);
        if (s->AppType() != app) continue;
        ++count;
        power += metric ? s->MotorKw() : s->MotorHp();
    }
    aggregateCount_->setText(PlainNumber(count));
    aggregatePower_->setText(PlainNumber(power, {}, GetPowerUnits(session_)));
}

// Walks the tree from top to bottom; the root and category nodes give -1 and are skipped, so the
// order is that of the system nodes, including after a drag and drop.
void ProjectOverview::BuildSystemDisplayOrder() {
    std::vector<int> order;
    TreeNodeRecord node;
    if (systemTree_)
        for (bool ok = systemTree_->First(node); ok; ok = systemTree_->Next(node))
            if (const int k = IndexOfSystem(node.Data); k > 0) order.push_back(k);
    session_.SystemDisplayOrder = std::move(order);
}

// ---- The duty-cycle chart -----------------------------------------------------------------------

void ProjectOverview::SetDutyChart(const ChartData& chart) {
    dutyChart_ = chart;
    // A new chart is marked undrawn, so it is drawn now if its tab is showing, or later when the
    // tab is opened.
    dutyChartDrawn_ = false;
    DrawDutyChart();
}

void ProjectOverview::DrawDutyChart() {
    // Drawn when its tab is shown, so that walking the tree stays quick.
    if (dutyChartDrawn_ || tabs_->currentWidget() != ttsDutyCycleData_) return;
    // Once drawn, the same chart is not drawn again until SetDutyChart brings a new one.
    FormUi::ShowChart(dutyChartView_, dutyChart_);
    dutyChartDrawn_ = true;
}
