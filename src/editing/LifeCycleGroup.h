#pragma once

// Step 4's "Life-Cycle Economics": the life-cycle figures of the project (on the estimation
// overview, with the chart of its cumulative discounted cash flow) or of the system shown (on its
// calculation). It fills itself from the engine; the results fill of the step calls it.

#include "engine/LifeCycleEconomics.h"
#include "results/ChartData.h"

#include <QObject>

class QChartView;
class QFrame;
class QLabel;
class QWidget;
class Session;

class LifeCycleGroup : public QObject {
    Q_OBJECT

public:
    enum class Of { Project, System };

    LifeCycleGroup(Session& session, Of of, QWidget* parent);

    // The section of the figures; the project's chart has a section of its own.
    QFrame* Figures() const { return figures_; }
    QFrame* ChartSection() const { return chartSection_; }

    // The figures of the project, or of system k (already calculated by the results fill).
    void Fill(int k);
    // "N/A" everywhere, no chart.
    void Clear();
    const Economics::Figures& Shown() const { return shown_; }
    const ChartData& Chart() const { return chart_; }

private:
    Session& session_;
    Of of_;
    QFrame* figures_ = nullptr;
    QFrame* chartSection_ = nullptr;
    QChartView* chartView_ = nullptr;
    QLabel* npv_ = nullptr;
    QLabel* irr_ = nullptr;
    QLabel* payback_ = nullptr;
    QLabel* sir_ = nullptr;
    QLabel* rates_ = nullptr;
    Economics::Figures shown_;
    ChartData chart_;
};
