#pragma once

// Step 4 of the project form: the estimation overview with the project's payback, and the
// calculation of one system. The step keeps the figures of the last results fill and the charts
// drawn from them.

#include "results/ChartData.h"
#include "results/ResultsModel.h"

#include <QHash>
#include <QObject>

class LifeCycleGroup;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class Session;

class EstimationStep : public QObject {
    Q_OBJECT

public:
    explicit EstimationStep(Session& session, QObject* parent = nullptr);

    QWidget* BuildPage(QWidget* parent);
    QWidget* OverviewPanel() const { return overview_; }
    QWidget* CalculationPanel() const { return calculation_; }
    // Every label under `root` that a results fill may write, by name.
    void CollectResultLabels(QWidget* root);
    void SetProgramSetupAvailable(bool available);
    void SetProjectName(const QString& name);

    // The results of system k into the labels, and its charts; false when k cannot be calculated.
    bool FillResults(int k);
    // No figures, no charts.
    void ResetResults();
    const ResultsModel& Results() const { return results_; }
    const SystemCharts& Charts() const { return charts_; }
    // Draws the overview's payback chart when it is shown and not yet drawn.
    void RefreshOverviewChart(bool shown);

    // The systems of the project in the overview's list.
    void FillDefinedSystems();

signals:
    void systemCalculationRequested();
    void editSystemRequested();
    void projectPaybackRequested();
    void systemGraphRequested(const QString& pageName);
    void systemChosen(int k);
    // Program Setup at the page with the given caption.
    void programSetupRequested(const QString& page);

private:
    QWidget* BuildEstimationOverview(QWidget* parent);
    QWidget* BuildSystemCalculation(QWidget* parent);
    void ShowResults();

    Session& session_;
    ResultsModel results_;
    SystemCharts charts_;
    QHash<QString, QLabel*> resultLabels_; // every label a results fill may write, by name
    QWidget* page_ = nullptr;
    QWidget* overview_ = nullptr;
    QWidget* calculation_ = nullptr;
    class DetailedFiguresPanel* detailedFigures_ = nullptr;
    QLabel* projectNameLabel_ = nullptr;
    QComboBox* cboDefinedSystems_ = nullptr;
    QPushButton* bitBtn3_ = nullptr;
    QChartView* overviewChartView_ = nullptr; // the project payback on the estimation overview
    bool overviewChartCurrent_ = false;
    LifeCycleGroup* lifeCycleProject_ = nullptr; // the overview's life-cycle figures and chart
    LifeCycleGroup* lifeCycleSystem_ = nullptr;  // the calculation's
};
