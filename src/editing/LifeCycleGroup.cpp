#include "editing/LifeCycleGroup.h"

#include "editing/FormWidgets.h"
#include "results/LifeCycleResults.h"
#include "results/ResultsFormat.h"
#include "results/SystemTexts.h"
#include "settings/Session.h"

#include <QChartView>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

LifeCycleGroup::LifeCycleGroup(Session& session, Of of, QWidget* parent)
    : QObject(parent), session_(session), of_(of) {
    // The project's labels end in 3, as the overview's totals do.
    const QString suffix = of == Of::Project ? QStringLiteral("3") : QString();
    figures_ = FormUi::Section(of == Of::Project ? QStringLiteral("pnlStp4_Over_LifeCycl")
                                                 : QStringLiteral("pnlStp4_SystCalc_LifeCycl"),
                               QStringLiteral("Life-Cycle Economics"), parent);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(of == Of::Project ? 8 : 6);
    grid->setColumnStretch(0, 1);
    int row = 0;
    auto line = [&](const QString& caption, const QString& name) {
        grid->addWidget(FormUi::Caption(QString(), caption, figures_), row, 0);
        QLabel* label = FormUi::ResultLabel(name + suffix, figures_);
        label->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
        grid->addWidget(label, row++, 1);
        return label;
    };
    npv_ = line(QStringLiteral("Net Present Value:"), QStringLiteral("LifeCycleNpv"));
    irr_ = line(QStringLiteral("Internal Rate of Return:"), QStringLiteral("LifeCycleIrr"));
    payback_ = line(QStringLiteral("Discounted Payback:"), QStringLiteral("LifeCyclePayback"));
    sir_ = line(QStringLiteral("Savings-to-Investment:"), QStringLiteral("LifeCycleSir"));
    FormUi::SectionBody(figures_)->addLayout(grid);
    rates_ = FormUi::Label(QStringLiteral("LifeCycleRates") + suffix, QString(), figures_, "note");
    rates_->setWordWrap(true);
    FormUi::SectionBody(figures_)->addWidget(rates_);
    FormUi::SectionBody(figures_)->addStretch(1);

    if (of == Of::Project) {
        chartSection_ = FormUi::Section(QStringLiteral("pnlStp4_Over_LifeCyclChrt"),
                                        QStringLiteral("Cumulative Discounted Cash Flow"), parent);
        chartView_ = new QChartView(chartSection_);
        chartView_->setObjectName(kLifeCycleChartName);
        chartView_->setAccessibleName(QStringLiteral("Cumulative discounted cash flow chart"));
        chartView_->setRenderHint(QPainter::Antialiasing);
        chartView_->setMinimumHeight(200);
        chartView_->setFrameShape(QFrame::NoFrame);
        chartView_->setBackgroundBrush(Qt::white);
        FormUi::SectionBody(chartSection_)->addWidget(chartView_, 1);
    }
    Clear();
}

void LifeCycleGroup::Fill(int k) {
    shown_ = of_ == Of::Project ? ProjectLifeCycle(session_) : SystemLifeCycle(session_, k);
    const Parameters::NumberSeparators& separators = session_.Separators;
    npv_->setText(CurrencyText(session_.Settings.CurrencySymbol, shown_.NetPresentValue, separators));
    irr_->setText(InternalRateText(shown_.InternalRate, separators));
    payback_->setText(DiscountedPaybackText(shown_.DiscountedPayback, separators));
    sir_->setText(SirText(shown_.SavingsToInvestment, separators));
    rates_->setText(RatesText(shown_.Used, separators));
    if (chartView_) {
        chart_ = LifeCycleChart(shown_, ProjectDisplayName(session_), session_);
        FormUi::ShowChart(chartView_, chart_);
    }
}

void LifeCycleGroup::Clear() {
    shown_ = Economics::Figures{};
    chart_ = ChartData{};
    for (QLabel* label : {npv_, irr_, payback_, sir_}) label->setText(QStringLiteral("N/A"));
    rates_->clear();
    if (chartView_) FormUi::ShowChart(chartView_, chart_);
}
