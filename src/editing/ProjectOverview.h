#pragma once

// The project overview of Step 3 (pnlStp3_ProjMgmt): the systems tree (tvwSystems) on the left,
// the information tabs (tpcSystems) on the right, the buttons and the pop-up menu that start the
// list operations. The selection in the tree decides the current system; the order of the tree is
// the project's display order.

#include "results/ChartData.h"

#include <QObject>

#include <memory>
#include <vector>

class QChartView;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;
class Session;
class SystemsTree;
class SystemsTreeWidget;
struct TreeSettings;

class ProjectOverview : public QObject {
    Q_OBJECT

public:
    explicit ProjectOverview(Session& session, QObject* parent = nullptr);
    ~ProjectOverview() override;

    QWidget* BuildPanel(QWidget* parent);
    void Update_System_Counter();

    // ---- The tree ----
    // Rebuilds the tree from the project and shows its selection.
    void LoadSystemTree();
    // Only the root and the categories (with or without systems); false when the tree is unusable.
    bool RebuildTree();
    bool AddSystemNode(int k);
    void UpdateSystemNode(int k);
    void SelectSystemNode(int k);
    void RemoveSystemNode(int k);
    // The node of system `from` now stands for system `to` (closing the gap after a removal).
    void RepointSystemNode(int from, int to);
    void RefreshSelection();
    void RefreshProjectNode();

    // The position 1..SystemCount of the system object among the systems in use, -1 if none.
    int IndexOfSystem(const void* system) const;
    // The category index of an application (-1 none), and the application of a category.
    int GetSystemCategory(int appType) const;
    int GetSystemApplicationType(int category) const;

    // The duty-cycle chart of the selected system (chtDutyCycle).
    void SetDutyChart(const ChartData& chart);

    SystemsTreeWidget* Tree() const { return tree_; }
    QTabWidget* Tabs() const { return tabs_; }

signals:
    void addRequested();
    void editRequested(bool fromDoubleClick);
    void removeRequested();
    void calculationRequested();
    void printRequested();
    void customerInformationRequested();
    // System k was selected: its data is to be calculated and shown.
    void systemSelected(int k);
    // The selection belongs to the application; the system definition follows it.
    void applicationSelected(int appType);
    // The selection and the order are settled; the Step 4 list follows them.
    void selectionRefreshed();

private:
    QWidget* BuildNavigationTab();
    QWidget* BuildCategoryTab();
    QWidget* BuildSystemTab();
    QWidget* BuildDutyCycleTab();
    void InitializeSystemsUi(TreeSettings& settings, bool withSystems);
    void UpdateMainSystemData(int k);
    void UpdateSystemsAggregates(int category);
    void ShowTabs(QWidget* show, const std::vector<QWidget*>& visible);
    void SelectApplicationTypeUi(int category);
    void BuildSystemDisplayOrder();
    void DrawDutyChart();
    void ShowMenu(const QPoint& pos);

    Session& session_;
    std::unique_ptr<SystemsTree> systemTree_;
    int categoryOfApplication_[3] = {-1, -1, -1};
    ChartData dutyChart_;
    bool dutyChartDrawn_ = false;

    SystemsTreeWidget* tree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* ttsNavigation_ = nullptr;
    QWidget* ttsApplTypeAggr_ = nullptr;
    QWidget* ttsMainSystemData_ = nullptr;
    QWidget* ttsDutyCycleData_ = nullptr;
    QLabel* systemCounterLabel_ = nullptr;
    QLabel* aggregateCount_ = nullptr;
    QLabel* aggregatePower_ = nullptr;
    QChartView* dutyChartView_ = nullptr;
    QMenu* ppmSystems_ = nullptr;
};
