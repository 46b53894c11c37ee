// Step 3 of a multi-system project: the project overview, with the system data and duty cycle that
// a results fill writes.
#include "editing/ProjectOverview.h"

#include "editing/FormWidgets.h"
#include "editing/SystemEstimates.h"
#include "settings/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ProjectOverview::ProjectOverview(Session& session, QObject* parent) : QObject(parent), session_(session) {}

QWidget* ProjectOverview::BuildPanel(QWidget* parent) {
    QWidget* panel = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt"), parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FormUi::Heading(QString(), QStringLiteral("Project Overview"), panel));
    auto* counter = new QHBoxLayout;
    counter->addWidget(FormUi::Label(
        QString(), QStringLiteral("Number of systems currently defined in this project:"), panel));
    systemCounterLabel_ =
        FormUi::Label(QStringLiteral("SystemCounterLabel"), QStringLiteral("0"), panel, "value");
    counter->addWidget(systemCounterLabel_);
    counter->addStretch(1);
    layout->addLayout(counter);

    QWidget* data = FormUi::Panel(QStringLiteral("ttsMainSystemData"), panel);
    auto* grid = new QGridLayout(data);
    int row = 0;
    auto value = [&](const QString& caption, const QString& name, const QString& captionName = {}) {
        grid->addWidget(FormUi::Caption(captionName, caption, data), row, 0);
        grid->addWidget(FormUi::ResultLabel(name, data), row, 1);
        ++row;
    };
    value(QStringLiteral("Name:"), QStringLiteral("lblStp3_ProjMgmt_SystIden_Valu"));
    value(QStringLiteral("Type:"), QStringLiteral("lblStp3_ProjMgmt_ApplType_Valu"));
    value(QStringLiteral("Flow Control:"), QStringLiteral("lblStp3_ProjMgmt_FlowType_Valu"));
    value(QStringLiteral("Minimum Head:"), QStringLiteral("lblStp3_ProjMgmt_FlowMiniHead_Valu"));
    value(QStringLiteral("Power:"), QStringLiteral("lblStp3_ProjMgmt_MotrPowr_Valu"));
    value(QStringLiteral("Efficiency:"), QStringLiteral("lblStp3_ProjMgmt_MotrEffc_Valu"),
          QStringLiteral("lblStp3_ProjMgmt_MotrEffc"));
    value(QStringLiteral("On Drive:"), QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc_Valu"),
          QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc"));
    value(QStringLiteral("Voltage:"), QStringLiteral("lblStp3_ProjMgmt_MotrVltg_Valu"));
    value(QStringLiteral("FLA:"), QStringLiteral("lblStp3_ProjMgmt_MotrFla_Valu"));
    grid->addWidget(FormUi::Label(QStringLiteral("lblStp3_ProjMgmt_DrivData"),
                                  QStringLiteral("Adjustable Speed Drive Data:"), data, "section"),
                    row++, 0, 1, 2);
    value(QStringLiteral("Drive Cost:"), QStringLiteral("lblStp3_ProjMgmt_DrivPric_Valu"));
    value(QStringLiteral("Install Cost:"), QStringLiteral("lblStp3_ProjMgmt_DrivInstCost_Valu"));
    value(QStringLiteral("Utility Rebate:"), QStringLiteral("lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu"));
    value(QStringLiteral("# Systems:"), QStringLiteral("lblStp3_ProjMgmt_NumbOfSyst_Valu"));
    value(QStringLiteral("Catalog #:"), QStringLiteral("lblStp3_ProjMgmt_CataNumb_Valu"));
    {
        QLabel* caption = FormUi::Caption(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear"),
                                          QStringLiteral("Hours per Day:"), data);
        grid->addWidget(caption, row, 0);
        grid->addWidget(FormUi::ResultLabel(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear_Valu"), data),
                        row++, 1);
    }
    value(QStringLiteral("Days per Week:"), QStringLiteral("lblStp3_ProjMgmt_DaysPerWeek_Valu"));
    value(QStringLiteral("Weeks per Year:"), QStringLiteral("lblStp3_ProjMgmt_WeekPerYear_Valu"));
    value(QStringLiteral("Utility Incentive:"), QStringLiteral("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"));

    // The duty-cycle table.
    auto* table = new QVBoxLayout;
    table->setSpacing(2);
    for (int i = 1; i <= kDutyRows; ++i) {
        QWidget* rowPanel =
            FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_FlowPercAndFlowTime%1").arg(i), data);
        auto* l = new QHBoxLayout(rowPanel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(FormUi::Label(QStringLiteral("lblStp3_ProjMgmt_DutyCycl%1").arg(i),
                                   QStringLiteral("%1.").arg(i, 2, 10, QLatin1Char('0')), rowPanel));
        for (const QString& name : {QStringLiteral("lblStp3_ProjMgmt_FlowPerc%1_Valu"),
                                    QStringLiteral("lblStp3_ProjMgmt_FlowTime%1_Valu"),
                                    QStringLiteral("lblStp3_ProjMgmt_FlowPercLabl%1_Valu"),
                                    QStringLiteral("lblStp3_ProjMgmt_UtilAltrRate%1_Valu")})
            l->addWidget(FormUi::Label(name.arg(i), QString(), rowPanel, "value"));
        table->addWidget(rowPanel);
    }
    grid->addLayout(table, 0, 2, row, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(data);
    layout->addStretch(1);

    // The drive selection of the overview is never shown either.
    QWidget* selection = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_DrivSele"), panel);
    selection->hide();
    return panel;
}

void ProjectOverview::Update_System_Counter() {
    systemCounterLabel_->setText(QString::number(session_.SystemCount()));
}
