#include "editing/DutyCycleGroup.h"

#include "editing/DutyCycleImporter.h"
#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "editing/ParameterEdits.h"
#include "report/ChartDraw.h"
#include "settings/Session.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstTime = 16, kFirstFlow = 26, kLastDuty = 35;
constexpr int kPointLabelWidth = 64;
constexpr int kWetBulbWidth = 64;
constexpr int kDutyEditWidth = 44;
constexpr int kPercentWidth = 14;

const char* const kWetBulbTexts[] = {"< 40",    "40 - 45", "46 - 50", "51 - 55", "56 - 60",
                                     "61 - 65", "66 - 70", "71 - 75", "76 - 80", "> 80"};

const QColor kTotalWrong(255, 0, 0);
const QColor kTotalRight(0, 0, 0);

// A duty edit's value as a whole number; 0 when the text is none.
int WholeNumber(const QLineEdit* edit) {
    bool ok = false;
    const int v = edit ? edit->text().trimmed().toInt(&ok) : 0;
    return ok ? v : 0;
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

DutyCycleGroup::DutyCycleGroup(Session& session, ParameterEditSet& edits, QObject* parent)
    : QObject(parent), session_(session), edits_(edits) {}

QWidget* DutyCycleGroup::BuildGroup(QWidget* parent) {
    QFrame* group =
        FormUi::Section(QStringLiteral("pnlStp3_EditSyst_DutyCycl"), QStringLiteral("Duty Cycle"), parent);
    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    FormUi::SectionBody(group)->addLayout(body, 1);

    // Columns: point label, wet-bulb temperature (cooling towers), alternate rate, flow and time.
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(6);
    table->setVerticalSpacing(3);
    body->addLayout(table);
    const int timeOffset = kDutyEditWidth + 4 + kPercentWidth + 8; // where the time edit starts in a row
    auto flowTimeLine = [&](QWidget* first, QWidget* second) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        if (first) {
            first->setFixedWidth(timeOffset);
            line->addWidget(first);
        } else {
            line->addSpacing(timeOffset);
        }
        line->addWidget(second);
        line->addStretch(1);
        return line;
    };

    QLabel* pointHeader = FormUi::Label(QStringLiteral("lblStp3_EditSyst_FlowPercLabl"), QString(), group);
    pointHeader->setFixedWidth(kPointLabelWidth);
    table->addWidget(pointHeader, 0, 0);
    QLabel* wetBulbHeader = FormUi::Label(QStringLiteral("lblStp3_EditSyst_WetBulbTemp"),
                                          QStringLiteral("Wet Bulb Temp. (F)"), group);
    wetBulbHeader->setWordWrap(true);
    wetBulbHeader->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    wetBulbHeader->setFixedWidth(kWetBulbWidth);
    table->addWidget(wetBulbHeader, 0, 1, Qt::AlignBottom);
    QLabel* altHeader = FormUi::Label(QString(), QStringLiteral("Alt."), group);
    altHeader->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    altHeader->setToolTip(QStringLiteral("Check to select off-peak/alternate rate"));
    table->addWidget(altHeader, 0, 2, Qt::AlignBottom);
    table->addLayout(flowTimeLine(FormUi::Label(QString(), QStringLiteral("Flow"), group),
                                  FormUi::Label(QString(), QStringLiteral("Time"), group)),
                     0, 3, Qt::AlignBottom);

    for (int i = 1; i <= kDutyRows; ++i) {
        auto* label = new QComboBox(group);
        label->setObjectName(QStringLiteral("ccbStp3_EditSyst_FlowPercLabl%1").arg(i));
        label->setEditable(true);
        label->setFixedWidth(kPointLabelWidth);
        label->setToolTip(QStringLiteral("Name of this operating point"));
        // A row of the table has no caption of its own: the names tell the row and the column.
        label->setAccessibleName(QStringLiteral("Point %1 name").arg(i));
        InstallFileTextFilter(label, LabelRefusedKeys());
        table->addWidget(label, i, 0);
        QLabel* wetBulb = FormUi::Label(QStringLiteral("lblStp3_EditSyst_WetBulbTemp%1").arg(i),
                                        QString::fromLatin1(kWetBulbTexts[i - 1]), group, "unit");
        wetBulb->setFixedWidth(kWetBulbWidth);
        wetBulb->setAlignment(Qt::AlignCenter);
        table->addWidget(wetBulb, i, 1);
        auto* alt = new QCheckBox(group);
        alt->setObjectName(QStringLiteral("Peak%1").arg(110 - 10 * i));
        alt->setToolTip(QStringLiteral("Check to select off-peak/alternate rate"));
        alt->setAccessibleName(QStringLiteral("Point %1 alternate rate").arg(i));
        table->addWidget(alt, i, 2, Qt::AlignCenter);
        // Two rows of one flow are a duplicate only at the same rate.
        connect(alt, &QCheckBox::toggled, this, [this] { CheckDutyCycle(true); });

        QWidget* flowTime =
            FormUi::Panel(QStringLiteral("pnlStp3_EditSyst_FlowPercAndFlowTime%1").arg(i), group);
        auto* ft = new QHBoxLayout(flowTime);
        ft->setContentsMargins(0, 0, 0, 0);
        ft->setSpacing(4);
        ParameterEdit* flow = edits_.NewParamEdit(25 + i, flowTime, kDutyEditWidth);
        flow->setToolTip(QStringLiteral("Enter flow rate in percentage"));
        flow->setAccessibleName(QStringLiteral("Point %1 flow").arg(i));
        ft->addWidget(flow);
        QLabel* flowUnit = FormUi::Unit(QString(), QStringLiteral("%"), flowTime);
        flowUnit->setFixedWidth(kPercentWidth);
        ft->addWidget(flowUnit);
        ft->addSpacing(4);
        ParameterEdit* time = edits_.NewParamEdit(15 + i, flowTime, kDutyEditWidth);
        time->setToolTip(QStringLiteral("Enter duty cycle percentage, total 100%"));
        time->setAccessibleName(QStringLiteral("Point %1 time").arg(i));
        ft->addWidget(time);
        ft->addWidget(FormUi::Unit(QString(), QStringLiteral("%"), flowTime));
        ft->addStretch(1);
        table->addWidget(flowTime, i, 3);
    }

    // The total under the time column.
    QLabel* rule = FormUi::Label(QString(), QStringLiteral("______ +"), group, "unit");
    table->addLayout(flowTimeLine(nullptr, rule), kDutyRows + 1, 3);
    totalDutyCycle_ = FormUi::Label(QStringLiteral("TotalDutyCycle"), QStringLiteral("100%"), group, "total");
    totalDutyCycle_->setFixedWidth(kDutyEditWidth);
    totalDutyCycle_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->addLayout(flowTimeLine(nullptr, totalDutyCycle_), kDutyRows + 2, 3);
    duplicateLabel_ = FormUi::Label(QStringLiteral("DuplicateLabel"), QString(), group, "warning");
    table->addWidget(duplicateLabel_, kDutyRows + 2, 0, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
    table->setRowStretch(kDutyRows + 3, 1);

    // The chart and its buttons.
    auto* chartColumn = new QVBoxLayout;
    chartColumn->setSpacing(6);
    dutyChart_ = new QChartView(group);
    dutyChart_->setObjectName(QStringLiteral("DutyChart"));
    dutyChart_->setAccessibleName(QStringLiteral("Duty cycle chart"));
    dutyChart_->setRenderHint(QPainter::Antialiasing);
    dutyChart_->setMinimumSize(200, 200);
    dutyChart_->setBackgroundBrush(Qt::white);
    chartColumn->addWidget(dutyChart_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* restore =
        FormUi::Button(QStringLiteral("RestoreButton"), QStringLiteral("Restore"),
                       QStringLiteral("Restore default values for Duty Cycle percentages"), group);
    dutyCycleButton_ = FormUi::Button(QStringLiteral("DutyCycleButton"), QStringLiteral("Graph"),
                                      QStringLiteral("Enlarge duty cycle graph"), group);
    buttons->addStretch(1);
    buttons->addWidget(restore);
    buttons->addWidget(dutyCycleButton_);
    chartColumn->addLayout(buttons);
    // Measured data: an import row under the buttons, and a log dropped anywhere on the group.
    auto* importLine = new QHBoxLayout;
    importLine->addStretch(1);
    chartColumn->addLayout(importLine);
    auto* importer = new DutyCycleImporter(session_, edits_, this);
    importer->Attach(importLine, group);
    importer->SetStaticShare([this] { return staticShare_ ? staticShare_() : 0.0; });
    connect(importer, &DutyCycleImporter::dutyCycleChanged, this, [this] { CheckDutyCycle(true); });
    body->addLayout(chartColumn, 1);

    connect(restore, &QPushButton::clicked, this, &DutyCycleGroup::restoreRequested);
    connect(dutyCycleButton_, &QPushButton::clicked, this, &DutyCycleGroup::graphRequested);
    return group;
}

bool DutyCycleGroup::CheckDutyCycle(bool silent) {
    std::array<DutyRow, kDutyRows> rows{};
    for (int i = 1; i <= kDutyRows; ++i) {
        rows[size_t(i - 1)] = {WholeNumber(edits_.ParamEdit(kFirstFlow + i - 1)),
                               WholeNumber(edits_.ParamEdit(kFirstTime + i - 1)),
                               AltRateChecks[size_t(i - 1)]->isChecked()};
    }
    const DutyCycleVerdict verdict = EvaluateDutyCycle(rows);
    const bool duplicate = verdict.DuplicateRow != 0;
    if (duplicate) {
        if (!silent)
            session_.Messages().Show(
                MessageKind::Error, QStringLiteral("Duplicate Flow Percentage entered!\rPlease re-enter Flow "
                                                   "Percentages or click Restore button."));
        duplicateLabel_->setText(QStringLiteral("Duplicate"));
    } else {
        duplicateLabel_->clear();
    }

    const QString total = QString::number(verdict.Total) + QLatin1Char('%');
    totalDutyCycle_->setText(total);
    if (verdict.TotalFailed()) {
        if (!silent && !duplicate)
            session_.Messages().Show(
                MessageKind::Error,
                QStringLiteral("Total Duty Cycle Percentages should equal 100%\rPercentages "
                               "entered currently equal: ") +
                    total);
        SetTextColour(totalDutyCycle_, kTotalWrong);
    } else {
        SetTextColour(totalDutyCycle_, kTotalRight);
    }
    DrawDutyChart(verdict, verdict.TotalFailed());
    return verdict.Valid();
}

void DutyCycleGroup::ClearVerdict() {
    duplicateLabel_->clear();
    totalDutyCycle_->setText(QStringLiteral("100 %"));
    SetTextColour(totalDutyCycle_, kTotalRight);
}

void DutyCycleGroup::DrawDutyChart(const DutyCycleVerdict& verdict, bool totalFailed) {
    ChartData chart;
    chart.Name = QStringLiteral("DutyChart");
    chart.Separators = session_.Separators;
    chart.BottomAxis.Title = QStringLiteral("Flow (%)");
    chart.BottomAxis.Minimum = 0;
    chart.BottomAxis.Maximum = 100;
    chart.BottomAxis.FixedMinimum = chart.BottomAxis.FixedMaximum = true;
    chart.BottomAxis.Increment = 20;
    double highest = 0;
    for (const DutyBar& bar : verdict.Bars) highest = std::max(highest, bar.Time);
    const double step = highest > 50 ? 20 : highest > 20 ? 10 : 5;
    chart.LeftAxis.Title = QStringLiteral("Time (%)");
    chart.LeftAxis.Minimum = 0;
    chart.LeftAxis.Maximum = std::max(step, std::ceil((highest + 1) / step) * step);
    chart.LeftAxis.FixedMinimum = chart.LeftAxis.FixedMaximum = true;
    chart.LeftAxis.Increment = step;
    chart.LeftAxis.LabelFormat = QStringLiteral("#,##0");
    chart.BarWidthPercent = verdict.BarWidthPercent();
    chart.PlottedPoints = int(verdict.Bars.size());
    ChartSeries series;
    series.Name = QStringLiteral("DutySeries");
    series.Kind = ChartSeriesKind::Bars;
    series.Colour = totalFailed ? SeriesColour::Red : SeriesColour::Drive;
    for (const DutyBar& bar : verdict.Bars) series.Points.push_back({bar.Flow, bar.Time});
    chart.Series.push_back(series);

    std::unique_ptr<QChart> drawn = MakeChart(chart);
    drawn->setMargins(QMargins(2, 2, 8, 2));
    QChart* old = dutyChart_->chart();
    dutyChart_->setChart(drawn.release());
    delete old;
}

bool DutyCycleGroup::InitializeControlArrays(QWidget* root) {
    std::array<int, kDutyRows> rows{}, peaks{};
    for (int i = 0; i < kDutyRows; ++i) {
        rows[size_t(i)] = i + 1;
        peaks[size_t(i)] = 100 - 10 * i;
    }
    return FindControlArray(root, AltRateChecks, "Peak%d", peaks) &&
           FindControlArray(root, PointLabelCombos, "ccbStp3_EditSyst_FlowPercLabl%d", rows);
}

void DutyCycleGroup::RestoreDefaults(int applicationRow) {
    for (int n = kFirstTime; n <= kLastDuty; ++n) session_.Params.ShowDutyDefault(n, applicationRow);
    CheckDutyCycle(true);
}

void DutyCycleGroup::SetGraphButtonVisible(bool visible) {
    dutyCycleButton_->setVisible(visible);
}

QString DutyCycleGroup::PointLabel(int i) const {
    return PointLabelCombos[size_t(i - 1)]->currentText();
}

void DutyCycleGroup::SetPointLabel(int i, const QString& text) {
    PointLabelCombos[size_t(i - 1)]->setEditText(text);
}

bool DutyCycleGroup::UseAltRate(int i) const {
    return AltRateChecks[size_t(i - 1)]->isChecked();
}

void DutyCycleGroup::SetUseAltRate(int i, bool use) {
    // The program fills the rows one by one: it checks the whole table once they are in.
    const QSignalBlocker quiet(AltRateChecks[size_t(i - 1)]);
    AltRateChecks[size_t(i - 1)]->setChecked(use);
}

void DutyCycleGroup::AddEmptyPointLabels() {
    for (QComboBox* list : PointLabelCombos) list->addItem(QString());
}
