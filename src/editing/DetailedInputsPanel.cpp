#include "editing/DetailedInputsPanel.h"

#include "editing/FormWidgets.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionWidth = 110;
constexpr double kMaxHead = 1000; // as "Min. Head:"

QDoubleSpinBox* Number(const QString& name, const QString& accessible, const QString& hint, double max,
                       int decimals, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    box->setDecimals(decimals);
    box->setFixedWidth(90);
    box->setToolTip(hint);
    box->setAccessibleName(accessible);
    box->setAccessibleDescription(hint);
    return box;
}

} // namespace

DetailedInputsPanel::DetailedInputsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlStp3_EditSyst_Detailed"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const auto line = [&](const QString& name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w);
        return std::make_pair(w, l);
    };
    const auto add = [&](QHBoxLayout* l, QWidget* w, const QString& caption, QDoubleSpinBox* box,
                         const QString& unit, bool pressure) {
        QLabel* label = FormUi::Caption(QString(), caption, w);
        label->setFixedWidth(kCaptionWidth);
        label->setBuddy(box);
        l->addWidget(label);
        l->addWidget(box);
        QLabel* u = FormUi::Unit(QString(), unit, w);
        if (pressure) pressureUnits_ << u;
        l->addWidget(u);
    };

    auto [head, headLayout] = line(QStringLiteral("pnlStp3_EditSyst_DesignHead"));
    headLine_ = head;
    designHead_ = Number(QStringLiteral("DesignHead"), QStringLiteral("Design head"),
                         QStringLiteral("Head at 100 % flow, 0 to 1000; with Min. Head as the static part it "
                                        "shapes the detailed estimate (0: the cube law)"),
                         kMaxHead, 1, head);
    add(headLayout, head, QStringLiteral("Design Head:"), designHead_, QStringLiteral("ft.wg."), true);
    headLayout->addStretch(1);

    auto [fan, fanLayout] = line(QStringLiteral("pnlStp3_EditSyst_FanPressure"));
    fanLine_ = fan;
    fanMinPressure_ = Number(QStringLiteral("FanMinPressure"), QStringLiteral("Minimum pressure"),
                             QStringLiteral("Set-point (static) pressure the fan must hold at any flow, 0 to "
                                            "1000"),
                             kMaxHead, 1, fan);
    fanDesignPressure_ =
        Number(QStringLiteral("FanDesignPressure"), QStringLiteral("Design pressure"),
               QStringLiteral("Pressure at 100 % flow, 0 to 1000 (0: the cube law)"), kMaxHead, 1, fan);
    add(fanLayout, fan, QStringLiteral("Min. Pressure:"), fanMinPressure_, QStringLiteral("ft.wg."), true);
    add(fanLayout, fan, QStringLiteral("Design:"), fanDesignPressure_, QStringLiteral("ft.wg."), true);
    fanLayout->addStretch(1);

    auto [speed, speedLayout] = line(QStringLiteral("pnlStp3_EditSyst_MinSpeed"));
    minSpeed_ =
        Number(QStringLiteral("MinSpeed"), QStringLiteral("Minimum speed"),
               QStringLiteral("Lowest speed the drive may run at, 0 to 100 % (0: none)"), 100, 0, speed);
    add(speedLayout, speed, QStringLiteral("Min. Speed:"), minSpeed_, QStringLiteral("%"), false);
    speedLayout->addStretch(1);
    setVisible(false);
}

void DetailedInputsPanel::ShowFor(bool on, int app) {
    headLine_->setVisible(app == 1);
    fanLine_->setVisible(app == 0);
    setVisible(on);
}

void DetailedInputsPanel::ShowPressureUnit(const QString& unit) {
    for (QLabel* label : pressureUnits_) label->setText(unit);
}

void DetailedInputsPanel::Load(const Energy::DetailedInputs& d) {
    designHead_->setValue(d.DesignHead);
    fanMinPressure_->setValue(d.FanMinPressure);
    fanDesignPressure_->setValue(d.FanDesignPressure);
    minSpeed_->setValue(d.MinSpeed);
}

Energy::DetailedInputs DetailedInputsPanel::Inputs() const {
    return {float(designHead_->value()), float(fanMinPressure_->value()), float(fanDesignPressure_->value()),
            float(minSpeed_->value())};
}
