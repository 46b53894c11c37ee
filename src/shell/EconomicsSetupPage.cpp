#include "shell/EconomicsSetupPage.h"

#include "editing/FormWidgets.h"
#include "settings/ProgramSetupSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace EconomicsLimits;

template <class W> W* Named(W* widget, const QString& name, const QString& accessible, const QString& hint) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessible);
    widget->setToolTip(hint);
    return widget;
}

// A rate as the edit shows it: the user's decimal mark.
QString ShownPercent(double fraction, const Parameters::NumberSeparators& separators) {
    QString text = EconomicsSettings::PercentText(fraction);
    return text.replace(QLatin1Char('.'), QString::fromStdString(separators.Decimal));
}

} // namespace

EconomicsSetupPage::EconomicsSetupPage(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("ctsEconomics"));
    auto* rates = Named(new QGroupBox(QStringLiteral("Life-cycle analysis"), this),
                        QStringLiteral("pnlEconomics"), QStringLiteral("Life-cycle analysis"), {});
    auto* grid = new QGridLayout(rates);
    int row = 0;
    auto add = [&](const QString& caption, QWidget* control, const QString& unit) {
        auto* label = new QLabel(caption, rates);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, rates), row, 2);
        ++row;
    };
    period_ = Named(new QSpinBox(rates), QStringLiteral("EconPeriod"), QStringLiteral("Analysis period"),
                    QStringLiteral("Years counted after the drive is bought (1 to 30)"));
    period_->setRange(Economics::kMinPeriod, Economics::kMaxPeriod);
    // The spin box's own edit is what a screen reader lands on.
    if (auto* edit = period_->findChild<QLineEdit*>()) edit->setAccessibleName(period_->accessibleName());
    add(QStringLiteral("&Analysis period:"), period_, QStringLiteral("years"));
    discount_ =
        Named(new QLineEdit(rates), QStringLiteral("EconDiscount"), QStringLiteral("Discount rate"),
              QStringLiteral("The yearly rate at which later money is worth less today (0 to 100 %)"));
    add(QStringLiteral("&Discount rate:"), discount_, QStringLiteral("%"));
    escalation_ = Named(new QLineEdit(rates), QStringLiteral("EconEscalation"),
                        QStringLiteral("Energy price escalation"),
                        QStringLiteral("The yearly change of energy prices (-99 to 100 %)"));
    add(QStringLiteral("&Energy price escalation:"), escalation_, QStringLiteral("% per year"));
    maintenance_ = Named(
        new QLineEdit(rates), QStringLiteral("EconMaintenance"), QStringLiteral("Yearly maintenance change"),
        QStringLiteral("What one drive adds to the upkeep each year; less than 0 for a saving"));
    add(QStringLiteral("&Yearly maintenance change:"), maintenance_, QStringLiteral("per drive"));

    auto* basis = Named(new QGroupBox(QStringLiteral("Rates are"), this), QStringLiteral("pnlEconBasis"),
                        QStringLiteral("Rates are"), {});
    real_ = Named(new QRadioButton(QStringLiteral("&Real (without general inflation)"), basis),
                  QStringLiteral("EconReal"), QStringLiteral("Real rates"),
                  QStringLiteral("Amounts in today's money, rates beyond general inflation"));
    nominal_ = Named(new QRadioButton(QStringLiteral("&Nominal (with general inflation)"), basis),
                     QStringLiteral("EconNominal"), QStringLiteral("Nominal rates"),
                     QStringLiteral("Amounts in the money of each year, rates with inflation"));
    auto* basisLayout = new QVBoxLayout(basis);
    basisLayout->addWidget(real_);
    basisLayout->addWidget(nominal_);

    reportPage_ = Named(new QCheckBox(QStringLiteral("Life-Cycle &Economics page after the project summary")),
                        QStringLiteral("EconReportPage"), QStringLiteral("Life-Cycle Economics report page"),
                        QStringLiteral("The report gets a page with the life-cycle figures"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rates);
    layout->addWidget(basis);
    layout->addWidget(FormUi::Paragraph(
        QStringLiteral("The figures follow the life-cycle costing method of NIST Handbook 135. "
                       "An open project keeps these values in its file."),
        this));
    layout->addStretch();
}

void EconomicsSetupPage::Show() {
    shown_ = session_.Economics;
    const Economics::Settings s = session_.Economics.InForce();
    period_->setValue(s.PeriodYears);
    discount_->setText(ShownPercent(s.DiscountRate, session_.Separators));
    escalation_->setText(ShownPercent(s.Escalation, session_.Separators));
    QString amount = EconomicsSettings::AmountText(s.MaintenanceChange);
    maintenance_->setText(
        amount.replace(QLatin1Char('.'), QString::fromStdString(session_.Separators.Decimal)));
    real_->setChecked(s.Basis == Economics::RateBasis::Real);
    nominal_->setChecked(s.Basis == Economics::RateBasis::Nominal);
    reportPage_->setChecked(session_.Economics.ReportPage);
}

QLineEdit* EconomicsSetupPage::FirstBadEdit(QString& message) const {
    struct Rule {
        QLineEdit* edit;
        double least, most;
    };
    for (const Rule& r : {Rule{discount_, kMinDiscountPercent, kMaxRatePercent},
                          Rule{escalation_, kMinEscalationPercent, kMaxRatePercent},
                          Rule{maintenance_, -kMaxMaintenance, kMaxMaintenance}}) {
        double v = 0;
        if (!ParseSetupNumber(r.edit->text(), session_.Separators, v) || !std::isfinite(v) || v < r.least ||
            v > r.most) {
            message = QStringLiteral("%1: \"%2\" is not a number from %3 to %4.")
                          .arg(r.edit->accessibleName(), r.edit->text(), QString::number(r.least),
                               QString::number(r.most));
            return r.edit;
        }
    }
    return nullptr;
}

Economics::Settings EconomicsSetupPage::Values() const {
    Economics::Settings s;
    double v = 0;
    s.PeriodYears = period_->value();
    if (ParseSetupNumber(discount_->text(), session_.Separators, v)) s.DiscountRate = v / 100;
    if (ParseSetupNumber(escalation_->text(), session_.Separators, v)) s.Escalation = v / 100;
    if (ParseSetupNumber(maintenance_->text(), session_.Separators, v)) s.MaintenanceChange = v;
    s.Basis = nominal_->isChecked() ? Economics::RateBasis::Nominal : Economics::RateBasis::Real;
    // As the store and the file keep them, so that what is shown again is what was stored.
    s.DiscountRate =
        *EconomicsSettings::ParsePercent(EconomicsSettings::PercentText(s.DiscountRate), -1e9, 1e9);
    s.Escalation = *EconomicsSettings::ParsePercent(EconomicsSettings::PercentText(s.Escalation), -1e9, 1e9);
    s.MaintenanceChange = *EconomicsSettings::ParseAmount(EconomicsSettings::AmountText(s.MaintenanceChange));
    return s;
}

void EconomicsSetupPage::Store() {
    EconomicsState& e = session_.Economics;
    const Economics::Settings s = Values();
    const bool changed = s != shown_.InForce();
    if (changed) e.Program = s;
    e.ReportPage = reportPage_->isChecked();
    // Only what differs from what the store held when the page was shown: another window may have
    // stored the rest since.
    session_.Regist.OpenStore();
    EconomicsSettings::Save(session_, &shown_);
    session_.Regist.CloseStore();
    if (session_.ProjectActive && changed) {
        e.Project = s;
        session_.ProjectModified = true;
    }
}
