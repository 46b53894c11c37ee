#include "shell/FormulaCalculatorDialog.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "engine/ParameterRegistry.h"
#include "formulas/Formulas.h"
#include "settings/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>

using namespace Formulas;

namespace {

const QString kPoles = QStringLiteral("POLES");

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

FormulaCalculatorDialog::FormulaCalculatorDialog(Session& session, UnitSystem units, QWidget* parent)
    : QDialog(parent), session_(session), units_(units) {
    const bool metric = units_ == UnitSystem::Metric;
    setObjectName(metric ? QStringLiteral("TFm2") : QStringLiteral("TFm"));
    setWindowTitle(metric ? QStringLiteral("Useful Formulas (Metric Units)")
                          : QStringLiteral("Useful Formulas (English Units)"));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setAccessibleName(QStringLiteral("Calculator pages"));

    // Hints name the unit each edit takes.
    const QString flowFan = metric ? QStringLiteral("m^3 per min") : QStringLiteral("CFM");
    const QString flowPump = metric ? QStringLiteral("m^3 per min") : QStringLiteral("US GPM");
    const QString torque = metric ? QStringLiteral("N m") : QStringLiteral("ft.lb");
    const QString force = metric ? QStringLiteral("N") : QStringLiteral("lb");
    const QString length = metric ? QStringLiteral("m") : QStringLiteral("ft");
    const QString velocity = metric ? QStringLiteral("m per min") : QStringLiteral("ft/min");
    const QString power = metric ? QStringLiteral("kW") : QStringLiteral("HP");
    const QString rpm = QStringLiteral("RPM");
    const QString volts = QStringLiteral("V");
    const QString amps = QStringLiteral("A");
    const QString ohms = QStringLiteral("ohm");

    pressure1_ = new QComboBox(this);
    pressure1_->setObjectName(QStringLiteral("PRESSURE1"));
    pressure1_->setAccessibleName(QStringLiteral("Fan pressure unit"));
    pressure1_->setToolTip(QStringLiteral("The unit of the fan pressure"));
    pressure2_ = new QComboBox(this);
    pressure2_->setObjectName(QStringLiteral("PRESSURE2"));
    pressure2_->setAccessibleName(QStringLiteral("Pump pressure unit"));
    pressure2_->setToolTip(QStringLiteral("The unit of the pump pressure"));
    const QStringList metricPressures = {QStringLiteral("cm wg"), QStringLiteral("Pa"), QStringLiteral("kPa"),
                                         QStringLiteral("mBar")};
    pressure1_->addItems(
        metric ? metricPressures
               : QStringList{QStringLiteral("PSFt"), QStringLiteral("PSI"), QStringLiteral("in. wg.")});
    pressure2_->addItems(metric ? metricPressures
                                : QStringList{QStringLiteral("Water Head in feet"), QStringLiteral("PSI")});

    {
        QWidget* page = BuildPage(metric ? QStringLiteral("Power (kW)") : QStringLiteral("Horse Power"));
        auto* grid = static_cast<QGridLayout*>(page->layout());
        AddCalculator(page, grid, 0, QStringLiteral("Fan"), Calc::Fan, QStringLiteral("FANHP"),
                      {{QStringLiteral("F1"), QStringLiteral("Flow"), flowFan, flowFan},
                       {QStringLiteral("FANPRESS"), QStringLiteral("Pressure"),
                        QStringLiteral("in the unit chosen below"), QString()},
                       {QStringLiteral("FANEFF1"), QStringLiteral("Fan efficiency"),
                        QStringLiteral("a fraction, 0.10 to 1.00"), QString()}},
                      pressure1_);
        AddCalculator(page, grid, 1, QStringLiteral("Pump"), Calc::Pump, QStringLiteral("PUMPHP"),
                      {{QStringLiteral("GPM"), QStringLiteral("Flow"), flowPump, flowPump},
                       {QStringLiteral("PUMPPRES"), QStringLiteral("Pressure"),
                        QStringLiteral("in the unit chosen below"), QString()},
                       {QStringLiteral("GRAVITY1"), QStringLiteral("Specific gravity"),
                        QStringLiteral("1.00 for water; weighs a head in feet of the fluid, not a pressure"), QString()},
                       {QStringLiteral("PUMPEFF1"), QStringLiteral("Pump efficiency"),
                        QStringLiteral("a fraction, 0.10 to 1.00"), QString()}},
                      pressure2_);
        AddCalculator(page, grid, 2, QStringLiteral("Rotating object"), Calc::Rotating,
                      QStringLiteral("ROTHP"),
                      {{QStringLiteral("TRQ1"), QStringLiteral("Torque"), torque, torque},
                       {QStringLiteral("SPEED1"), QStringLiteral("Speed"), QStringLiteral("RPM"), rpm}});
        AddCalculator(page, grid, 3, QStringLiteral("Linear motion"), Calc::Linear,
                      QStringLiteral("LINEARHP"),
                      {{QStringLiteral("TRQ2"), QStringLiteral("Force"), force, force},
                       {QStringLiteral("VELO"), QStringLiteral("Velocity"), velocity, velocity}});
    }
    {
        QWidget* page = BuildPage(QStringLiteral("Torque"));
        auto* grid = static_cast<QGridLayout*>(page->layout());
        AddCalculator(page, grid, 0, QStringLiteral("Torque from power"), Calc::TorqueFromPower,
                      QStringLiteral("TRQ1CALC"),
                      {{QStringLiteral("HP1"), QStringLiteral("Power"), power, power},
                       {QStringLiteral("SPEED2"), QStringLiteral("Speed"), QStringLiteral("RPM, above 0"), rpm}});
        AddCalculator(page, grid, 1, QStringLiteral("Torque from force"), Calc::TorqueFromForce,
                      QStringLiteral("TRQCALC2"),
                      {{QStringLiteral("FORCE1"), QStringLiteral("Force"), force, force},
                       {QStringLiteral("RAD"), QStringLiteral("Radius"), length, length}});
        AddCalculator(page, grid, 2, QStringLiteral("Average acceleration torque"), Calc::AccelerationTorque,
                      QStringLiteral("TRQCALC3"),
                      {{QStringLiteral("FLT"), QStringLiteral("Full-load torque"), torque, torque},
                       {QStringLiteral("BDT"), QStringLiteral("Breakdown torque"), torque, torque},
                       {QStringLiteral("LRT"), QStringLiteral("Locked-rotor torque"), torque, torque}});
    }
    {
        QWidget* page = BuildPage(QStringLiteral("AC Motor"));
        auto* grid = static_cast<QGridLayout*>(page->layout());
        AddCalculator(
            page, grid, 0, QStringLiteral("Synchronous speed"), Calc::SynchronousSpeed, QStringLiteral("SPD"),
            {{QStringLiteral("FREQ"), QStringLiteral("Frequency"), QStringLiteral("Hz"), QStringLiteral("Hz")},
             {kPoles, QStringLiteral("Number of poles"), QStringLiteral("an even number, 2 to 98"), QString()}});
        AddCalculator(
            page, grid, 1, QStringLiteral("Motor slip"), Calc::Slip, QStringLiteral("SLIP"),
            {{QStringLiteral("SYNCSPEED"), QStringLiteral("Synchronous speed"), QStringLiteral("RPM"), rpm},
             {QStringLiteral("FULLSPEED"), QStringLiteral("Full-load speed"), QStringLiteral("RPM"), rpm}});
    }
    {
        QWidget* page = BuildPage(QStringLiteral("Ohms Law"));
        auto* grid = static_cast<QGridLayout*>(page->layout());
        AddCalculator(page, grid, 0, QStringLiteral("Resistance"), Calc::Resistance, QStringLiteral("O1"),
                      {{QStringLiteral("VOLTS"), QStringLiteral("Voltage"), QStringLiteral("V"), volts},
                       {QStringLiteral("AMPS"), QStringLiteral("Current"), QStringLiteral("A"), amps}});
        AddCalculator(page, grid, 1, QStringLiteral("Current"), Calc::Current, QStringLiteral("O2"),
                      {{QStringLiteral("VOLTS2"), QStringLiteral("Voltage"), QStringLiteral("V"), volts},
                       {QStringLiteral("RES1"), QStringLiteral("Resistance"), QStringLiteral("ohm"), ohms}});
        AddCalculator(page, grid, 2, QStringLiteral("Voltage"), Calc::Voltage, QStringLiteral("O3"),
                      {{QStringLiteral("AMPS2"), QStringLiteral("Current"), QStringLiteral("A"), amps},
                       {QStringLiteral("RES2"), QStringLiteral("Resistance"), QStringLiteral("ohm"), ohms}});
    }
    {
        QWidget* page = BuildPage(QStringLiteral("Power AC"));
        auto* grid = static_cast<QGridLayout*>(page->layout());
        selac_ = new QComboBox(page);
        selac_->setObjectName(QStringLiteral("SELAC"));
        selac_->addItems({QStringLiteral("Amperes"), QStringLiteral("Efficiency"),
                          QStringLiteral("Power Factor"), QStringLiteral("Horse Power"), QStringLiteral("kW"),
                          QStringLiteral("Volt-Amperes")});
        selac_->setToolTip(QStringLiteral("The three-phase quantity to calculate"));
        auto* selacLabel = new QLabel(QStringLiteral("Calculate"), page);
        selacLabel->setBuddy(selac_);
        selac_->setAccessibleName(QStringLiteral("Three-phase quantity"));
        auto* row = new QHBoxLayout;
        row->addWidget(selacLabel);
        row->addWidget(selac_, 1);
        grid->addLayout(row, 0, 0);
        AddCalculator(
            page, grid, 2, QStringLiteral("Three-phase"), Calc::ThreePhase, QStringLiteral("ACC"),
            {{QStringLiteral("VOLT5"), QStringLiteral("Voltage"), QStringLiteral("V"), volts},
             {QStringLiteral("CURR5"), QStringLiteral("Current"), QStringLiteral("A"), amps},
             {QStringLiteral("HP5"), QStringLiteral("kW"),
              QStringLiteral("kW, for Amperes, Efficiency and Power Factor"), QStringLiteral("kW")},
             {QStringLiteral("PF5"), QStringLiteral("Power factor"), QStringLiteral("0.10 to 1.00"), QString()},
             {QStringLiteral("EFF5"), QStringLiteral("Efficiency"),
              QStringLiteral("a fraction, 0.10 to 1.00"), QString()}});
        // A result belongs to the inputs of its own choice only.
        connect(selac_, &QComboBox::currentIndexChanged, this, [this] {
            ApplyThreePhaseChoice();
            ReadTyped(Calc::ThreePhase);
            Recalculate(Calc::ThreePhase);
        });
    }
    connect(pressure1_, &QComboBox::currentIndexChanged, this, [this] { Recalculate(Calc::Fan); });
    connect(pressure2_, &QComboBox::currentIndexChanged, this, [this] {
        ApplyPumpPressureUnit();
        Recalculate(Calc::Pump);
    });

    auto* goBack = new QPushButton(QStringLiteral("&Go Back"), this);
    goBack->setObjectName(QStringLiteral("GoBack"));
    auto* next = new QPushButton(QStringLiteral("&Next Page"), this);
    next->setObjectName(QStringLiteral("NextPage"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setVisible(false);
    for (QPushButton* b : {goBack, next, close, help}) b->setAutoDefault(false);
    connect(goBack, &QPushButton::clicked, this,
            [this] { pages_->setCurrentIndex(std::max(0, pages_->currentIndex() - 1)); });
    connect(next, &QPushButton::clicked, this,
            [this] { pages_->setCurrentIndex(std::min(pages_->count() - 1, pages_->currentIndex() + 1)); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this,
            [this] { session_.Desktop().ShowHelpTopic(QStringLiteral("FORMULAS")); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(goBack);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    setMinimumWidth(620);

    // Only digits, Backspace and the user's two separators reach an edit, typed or pasted.
    const QString keys = QStringLiteral("0123456789") + kBackspace +
                         QString::fromStdString(session_.Separators.Decimal) +
                         QString::fromStdString(session_.Separators.Thousands);
    for (Input& input : inputs_) InstallKeyFilter(input.edit, KeyFilter::Mode::AllowOnly, keys);
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

// The base class hides the window after the members are gone; its focus change must not reach them.
FormulaCalculatorDialog::~FormulaCalculatorDialog() {
    for (Input& input : inputs_) input.edit->disconnect(this);
}

QWidget* FormulaCalculatorDialog::BuildPage(const QString& title) {
    auto* page = new QWidget(pages_);
    page->setObjectName(title);
    new QGridLayout(page);
    pages_->addTab(page, title);
    return page;
}

QLineEdit* FormulaCalculatorDialog::AddInput(QFormLayout* form, const QString& name, const QString& caption,
                                             const QString& hint, const QString& unit, Calc calc) {
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setAccessibleName(caption);
    edit->setAlignment(Qt::AlignRight);
    auto* label = new QLabel(caption, form->parentWidget());
    label->setBuddy(edit);
    auto* unitLabel = FormUi::Unit(name + QStringLiteral("Unit"), unit, form->parentWidget());
    unitLabel->setAccessibleName(caption + QStringLiteral(" unit"));
    unitLabel->setMinimumWidth(unitLabel->fontMetrics().horizontalAdvance(QStringLiteral("m^3 per min")));
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(unitLabel);
    form->addRow(label, row);
    inputs_.push_back({name, calc, edit, 0.0, QString(), false, false});
    const size_t index = inputs_.size() - 1;
    // Return leaves the edit; the focus moving on afterwards, with nothing typed, is no second leave.
    connect(edit, &QLineEdit::returnPressed, this, [this, index] { inputs_[index].returnPending = true; });
    connect(edit, &QLineEdit::editingFinished, this, [this, index] {
        Input& input = inputs_[index];
        const bool byReturn = input.returnPending;
        const bool repeated = !byReturn && input.leftByReturn && input.edit->text() == input.written;
        input.returnPending = false;
        input.leftByReturn = byReturn;
        if (!repeated) LeaveInput(input);
    });
    return edit;
}

void FormulaCalculatorDialog::AddCalculator(QWidget* page, QGridLayout* grid, int row, const QString& title,
                                            Calc calc, const QString& resultName,
                                            const std::vector<std::tuple<QString, QString, QString, QString>>& fields,
                                            QComboBox* pressureUnits) {
    auto* box = new QGroupBox(title, page);
    auto* form = new QFormLayout(box);
    for (const auto& [name, caption, hint, unit] : fields) {
        AddInput(form, name, caption, hint, unit, calc);
        if (pressureUnits && name.contains(QStringLiteral("PRES"))) {
            // The pressure's unit is the one chosen in the list below it.
            auto* shownUnit = box->findChild<QLabel*>(name + QStringLiteral("Unit"));
            shownUnit->setText(pressureUnits->currentText());
            connect(pressureUnits, &QComboBox::currentTextChanged, shownUnit, &QLabel::setText);
            pressureUnits->setParent(box);
            auto* unitLabel = new QLabel(QStringLiteral("Pressure unit"), box);
            unitLabel->setBuddy(pressureUnits);
            form->addRow(unitLabel, pressureUnits);
        }
    }
    auto* result = new QLabel(box);
    result->setObjectName(resultName);
    result->setAccessibleName(title + QStringLiteral(" result"));
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* calculate = new QPushButton(QStringLiteral("&Calculate"), box);
    calculate->setObjectName(QStringLiteral("Calculate") + resultName);
    calculate->setAccessibleName(QStringLiteral("Calculate ") + title);
    calculate->setAutoDefault(false);
    connect(calculate, &QPushButton::clicked, this, [this, calc] {
        ReadTyped(calc);
        Recalculate(calc);
    });
    auto* row2 = new QHBoxLayout;
    row2->addWidget(calculate);
    row2->addWidget(result, 1);
    form->addRow(row2);
    // Two calculators side by side, so that every tab shows in a window of moderate height.
    grid->addWidget(box, row / 2, row % 2);
    grid->setRowStretch(row / 2, 0);
    grid->setRowStretch(row / 2 + 1, 1);
    calculators_.push_back({calc, result, title});
}

FormulaCalculatorDialog::Input& FormulaCalculatorDialog::In(const QString& name) {
    for (Input& input : inputs_)
        if (input.name == name) return input;
    return inputs_.front(); // every name asked for is built above
}

QString FormulaCalculatorDialog::Text(std::string_view key) const {
    return Q(FormulaText(units_, key));
}

std::optional<QString> FormulaCalculatorDialog::Shown(double value, std::string_view unitKey) const {
    const std::string unit = unitKey.empty() ? std::string() : std::string(FormulaText(units_, unitKey));
    const std::optional<std::string> text =
        ResultText(value, session_.Separators.Decimal, session_.Separators.Thousands, unit);
    if (!text) return std::nullopt;
    return Q(*text);
}

void FormulaCalculatorDialog::ReadTyped(Calc calc) {
    for (Input& input : inputs_) {
        // The value behind a text the dialog wrote may have more decimals than the text shows.
        if (input.calc != calc || input.edit->text() == input.written) continue;
        double value = 0;
        // Text that reads as no number (repeated separators) keeps the remembered value.
        if (Parameters::ParseNumber(input.edit->text().toStdString(), session_.Separators, value))
            input.value = value;
    }
}

void FormulaCalculatorDialog::LeaveInput(Input& input) {
    ReadTyped(input.calc);
    const QString& n = input.name;
    const bool fraction = n == QStringLiteral("FANEFF1") || n == QStringLiteral("PUMPEFF1") ||
                          n == QStringLiteral("PF5") || n == QStringLiteral("EFF5");
    if (fraction && (input.value < 0.1 || input.value > 1.0)) {
        input.value = input.value < 0.1 ? 0.1 : 1.0;
        session_.Desktop().Beep();
    } else if (n == QStringLiteral("SPEED2") && !(input.value > 0)) {
        input.value = 1.0;
        session_.Desktop().Beep();
    }
    Recalculate(input.calc);
}

void FormulaCalculatorDialog::Recalculate(Calc calc, bool opening) {
    const bool metric = units_ == UnitSystem::Metric;
    Result result;
    std::string_view unit;
    std::string_view errorKey = TextKey::kError;
    bool fanOrPump = false;
    switch (calc) {
    case Calc::Fan:
        fanOrPump = true;
        unit = TextKey::kPowerUnit;
        result = metric ? FanKilowatts(V("F1"), V("FANPRESS"), MetricPressureUnit(pressure1_->currentIndex()),
                                       V("FANEFF1"))
                        : FanHorsepower(V("F1"), V("FANPRESS"), FanPressureUnit(pressure1_->currentIndex()),
                                        V("FANEFF1"));
        break;
    case Calc::Pump:
        fanOrPump = true;
        unit = TextKey::kPowerUnit;
        result = metric
                     ? PumpKilowatts(V("GPM"), V("PUMPPRES"), MetricPressureUnit(pressure2_->currentIndex()),
                                     V("PUMPEFF1"))
                     : PumpHorsepower(V("GPM"), V("PUMPPRES"), PumpPressureUnit(pressure2_->currentIndex()),
                                      V("GRAVITY1"), V("PUMPEFF1"));
        break;
    case Calc::Rotating:
        unit = TextKey::kPowerUnit;
        result =
            metric ? RotatingKilowatts(V("TRQ1"), V("SPEED1")) : RotatingHorsepower(V("TRQ1"), V("SPEED1"));
        break;
    case Calc::Linear:
        unit = TextKey::kPowerUnit;
        result = metric ? LinearMotionKilowatts(V("TRQ2"), V("VELO"))
                        : LinearMotionHorsepower(V("TRQ2"), V("VELO"));
        break;
    case Calc::TorqueFromPower:
        unit = TextKey::kTorqueUnit;
        errorKey = TextKey::kErrorMark;
        result = metric ? TorqueNewtonMetresFromKilowatts(V("HP1"), V("SPEED2"))
                        : TorqueLbFtFromHorsepower(V("HP1"), V("SPEED2"));
        break;
    case Calc::TorqueFromForce:
        unit = TextKey::kTorqueUnit;
        result = metric ? TorqueNewtonMetresFromForce(V("FORCE1"), V("RAD"))
                        : TorqueLbFtFromForce(V("FORCE1"), V("RAD"));
        break;
    case Calc::AccelerationTorque:
        unit = TextKey::kTorqueUnit;
        errorKey = TextKey::kErrorMark;
        result = AverageAccelerationTorque(V("FLT"), V("BDT"), V("LRT"));
        break;
    case Calc::SynchronousSpeed: {
        unit = TextKey::kSpeedUnit;
        Input& poles = In(kPoles);
        poles.value = NormalizedPoles(poles.value);
        result = SynchronousSpeedRpm(V("FREQ"), poles.value);
        break;
    }
    case Calc::Slip: {
        unit = TextKey::kPercent;
        errorKey = TextKey::kErrorMark;
        const SlipResult slip = SlipPercent(V("SYNCSPEED"), V("FULLSPEED"));
        if (slip.fullLoadAboveSynchronous)
            session_.Messages().Show(MessageKind::Warning, Text(TextKey::kSlipWarning));
        result = slip.percent;
        break;
    }
    case Calc::Resistance:
        unit = TextKey::kOhms;
        result = ResistanceOhms(V("VOLTS"), V("AMPS"));
        break;
    case Calc::Current:
        unit = TextKey::kAmps;
        result = CurrentAmps(V("VOLTS2"), V("RES1"));
        break;
    case Calc::Voltage:
        unit = TextKey::kVolts;
        result = VoltageVolts(V("AMPS2"), V("RES2"));
        break;
    case Calc::ThreePhase: {
        const auto quantity = ThreePhaseQuantity(selac_->currentIndex());
        static constexpr std::string_view kUnits[] = {
            TextKey::kAcAmps,         {}, {}, TextKey::kAcHorsepower, TextKey::kAcKilowatts,
            TextKey::kKiloVoltAmperes};
        unit = kUnits[selac_->currentIndex()];
        result = ThreePhase(quantity, {V("VOLT5"), V("CURR5"), V("HP5"), V("PF5"), V("EFF5")});
        break;
    }
    }

    const Calculator* calculator = &calculators_.front();
    for (const Calculator& c : calculators_)
        if (c.calc == calc) calculator = &c;
    const std::optional<QString> shown = result ? Shown(*result, unit) : std::nullopt;
    if (shown)
        ShowResult(*calculator, *shown);
    else if (!(fanOrPump && opening)) // on opening, fan and pump keep what they show (nothing at first)
        ShowResult(*calculator, Text(errorKey));
    if (!opening) RewriteInputs();
}

void FormulaCalculatorDialog::RewriteInputs() {
    const auto& sep = session_.Separators;
    for (Input& input : inputs_) {
        // What is shown is what is used: up to six decimals, at least two, and the value becomes the text's.
        std::string fixed = Parameters::FormatFixed(input.value, input.name == kPoles ? 0 : 6);
        if (input.name != kPoles)
            while (fixed.size() - fixed.find('.') > 3 && fixed.back() == '0') fixed.pop_back();
        std::from_chars(fixed.data(), fixed.data() + fixed.size(), input.value); // not the C locale
        // Group the whole part and put in the user's separators.
        const size_t point = fixed.find('.');
        const std::string whole = fixed.substr(0, point);
        const bool negative = !whole.empty() && whole[0] == '-';
        const std::string digits = negative ? whole.substr(1) : whole;
        std::string text = negative ? "-" : "";
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) text += sep.Thousands;
            text += digits[i];
        }
        if (point != std::string::npos) text += sep.Decimal + fixed.substr(point + 1);
        input.written = QString::fromStdString(text);
        input.edit->setText(input.written);
    }
}

void FormulaCalculatorDialog::ShowResult(const Calculator& calculator, const QString& text) {
    calculator.result->setText(text);
    calculator.result->setAccessibleName(calculator.title + QStringLiteral(" result: ") + text);
}

void FormulaCalculatorDialog::ApplyPumpPressureUnit() {
    // Every metric unit is a pressure.
    const bool head = units_ == UnitSystem::English &&
                      PumpUsesSpecificGravity(PumpPressureUnit(pressure2_->currentIndex()));
    In(QStringLiteral("GRAVITY1")).edit->setEnabled(head);
}

void FormulaCalculatorDialog::ApplyThreePhaseChoice() {
    const ThreePhaseNeeds needs = ThreePhaseInputsNeeded(ThreePhaseQuantity(selac_->currentIndex()));
    In(QStringLiteral("VOLT5")).edit->setEnabled(true);
    In(QStringLiteral("CURR5")).edit->setEnabled(needs.amps);
    In(QStringLiteral("HP5")).edit->setEnabled(needs.kilowatts);
    In(QStringLiteral("PF5")).edit->setEnabled(needs.powerFactor);
    In(QStringLiteral("EFF5")).edit->setEnabled(needs.efficiency);
}

void FormulaCalculatorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RewriteInputs();
    for (const Calculator& c : calculators_) Recalculate(c.calc, true);
    RewriteInputs();
    ApplyThreePhaseChoice();
    ApplyPumpPressureUnit();
}

void FormulaCalculatorDialog::ShowModal() {
    pages_->setCurrentIndex(0);
    exec();
}
