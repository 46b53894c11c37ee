#pragma once

// The two graph areas of the project form: the charts of one system (duty cycle, payback, power,
// energy, savings, CO2) and the project's payback, each with the bar to print the chart shown or to
// go back to the steps.

#include "results/ChartData.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class Session;
class QChartView;
class QComboBox;
class QTabWidget;
class QWidget;

class GraphViews : public QObject {
    Q_OBJECT

public:
    // The choices under the charts live in the session, where the report reads them.
    explicit GraphViews(Session& session, QObject* parent = nullptr);

    QWidget* BuildSystemPanel(QWidget* parent);  // GraphPanel
    QWidget* BuildProjectPanel(QWidget* parent); // GraphPanel2

    // The charts to show from now on; every view is drawn again when it is next shown.
    void SetCharts(const SystemCharts& charts);
    // Work area 1 shows the project's payback, 2 the system's charts, any other neither. Charts are
    // drawn when a view shows them, so that a calculation stays quick.
    void Refresh(int workArea);
    void ShowSystemGraph(const QString& pageName);
    void ShowProjectPayback();
    // The "Show values:" boxes show the items chosen, none at first, whatever selected them since.
    void ShowChoices();
    // The years boxes read "5 Years"; the charts keep the years last chosen.
    void ResetYears();

    // Prints a chart page; the default asks for a printer first.
    std::function<void(const ChartData&)> PrintChart;

signals:
    void backRequested();

private:
    void AddGraphButtons(QWidget* panel, QBoxLayout* layout, const QString& backName,
                         const QString& printName);
    // The chart the work area shows, with the values and years chosen for it.
    std::optional<ChartData> ShownChart(int workArea) const;
    void PrintGraphClick();

    Session& session_;
    SystemCharts charts_;
    int workArea_ = 0;
    QWidget* systemPanel_ = nullptr;
    QTabWidget* graphControl_ = nullptr;
    QTabWidget* graphControl2_ = nullptr;
    std::vector<QChartView*> systemChartViews_; // the pages of GraphControl, in tab order
    std::vector<QComboBox*> valueLists_;        // "Show values:" of GraphControl's pages, in tab order
    std::vector<int> graphNumbers_;             // the report's graph number of each page, in tab order
    std::vector<bool> chartShown_;              // the view shows the current data
    QChartView* projectChartView_ = nullptr;
    bool projectChartCurrent_ = false;
    QComboBox* yearsCombo_ = nullptr;
    QComboBox* yearsCombo2_ = nullptr;
    QComboBox* paybackVal2_ = nullptr;
};
