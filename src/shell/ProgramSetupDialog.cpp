#include "shell/ProgramSetupDialog.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "engine/EnergyModel.h"
#include "engine/FlowControlCurves.h"
#include "settings/DetailedSettings.h"
#include "settings/ProgramSetupSettings.h"
#include "shell/CompanyLogoDialog.h"
#include "shell/EconomicsSetupPage.h"
#include "shell/DetailedSetupPage.h"
#include "shell/LinkLabel.h"
#include "shell/RecoveryIntervalRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace Parameters;

constexpr double kKgPerLb = 0.454;
constexpr int kMaxMemo = 240;
constexpr int kMaxCustomTitleEdit = 25;
constexpr int kMaxCo2Description = 12;
constexpr int kMaxCurrency = 3;

// The curve edits' name prefixes and captions by method type (type 3 has no curve).
struct CurveNames {
    const char* Prefix;
    const char* Caption;
};
constexpr std::array<CurveNames, 7> kCurveNames{{
    {"C1E", "Custom Control 1"},
    {"C2E", "Custom Control 2"},
    {"IvE", "Inlet Vane"},
    {nullptr, nullptr},
    {"DE", "Outlet Damper"},
    {"VaE", "Throttling Valve"},
    {"VfdE", "VFD / Inverter"},
}};

// The CO2 factor edits by source, as kCo2Factors orders the sources.
const std::array<QString, 4> kCo2EditNames{QStringLiteral("CfpLbs1"), QStringLiteral("CfpLbs2"),
                                           QStringLiteral("CfpLbs3"), QStringLiteral("CfpLbs")};
const std::array<QString, 4> kCo2ButtonNames{QStringLiteral("Cfp01"), QStringLiteral("Cfp02"),
                                             QStringLiteral("Cfp03"), QStringLiteral("Cfp04")};

// What a number edit of this dialog lets through: backspace, the digits and the user's separators.
QString NumberKeys(const NumberSeparators& separators) {
    return QString(kBackspace) + QStringLiteral("0123456789") + QString::fromStdString(separators.Decimal) +
           QString::fromStdString(separators.Thousands);
}

QString Plain(const QString& caption) {
    return QString(caption).remove(QLatin1Char('&')).trimmed();
}

template <class W>
W* Named(W* widget, const QString& name, const QString& hint = {}, const QString& accessible = {}) {
    widget->setObjectName(name);
    if (!hint.isEmpty()) widget->setToolTip(hint);
    if (!accessible.isEmpty()) widget->setAccessibleName(accessible);
    return widget;
}

QRadioButton* Radio(const QString& name, const QString& caption, QWidget* parent) {
    return Named(new QRadioButton(caption, parent), name, {}, Plain(caption));
}

QCheckBox* Check(const QString& name, const QString& caption, const QString& hint, QWidget* parent) {
    return Named(new QCheckBox(caption, parent), name, hint, Plain(caption));
}

QLabel* Title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    label->setFont(f);
    return label;
}

QLineEdit* Edit(const QString& name, const QString& accessible, QWidget* parent, const QString& hint = {}) {
    return Named(new QLineEdit(parent), name, hint, accessible);
}

constexpr const char* kShownLength = "shownLength";

// A memo that keeps at most `limit` characters, also of pasted text; a longer text the program put in
// (ShowWhole) is kept whole, it only cannot grow.
void LimitMemo(QPlainTextEdit* memo, int limit) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString text = memo->toPlainText();
        const int most = std::max(limit, memo->property(kShownLength).toInt());
        if (text.size() <= most) return;
        const int pos = std::min(memo->textCursor().position(), most);
        memo->setPlainText(text.left(most));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(pos);
        memo->setTextCursor(cursor);
    });
}

// The limits of the edits hold what a person types: a longer text from the store or a project file is
// shown and kept whole, so that confirming the dialog unchanged changes nothing.
void ShowWhole(QLineEdit* edit, const QString& text, int limit) {
    edit->setMaxLength(std::max(limit, int(text.size())));
    edit->setText(text);
}

void ShowWhole(QPlainTextEdit* memo, const QString& text) {
    memo->setProperty(kShownLength, int(text.size()));
    memo->setPlainText(text);
}

void SetChecked(QRadioButton* button, bool checked) {
    // Radio buttons of one group: only a checked one can be set; all cleared needs the exclusivity off.
    if (checked) {
        button->setChecked(true);
    } else if (button->isChecked()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// A report page in miniature: page 1 with the logo above block #1 (company), block #2 (prepared
// by) and block #3 (customer); the later pages with their figures and charts.
QPixmap ReportPagePicture(int page) {
    QPixmap picture(78, 100);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    QFont f = p.font();
    f.setPixelSize(8);
    p.setFont(f);
    if (page == 1) {
        p.fillRect(5, 5, 26, 10, QColor(0x0b, 0x4f, 0x8a)); // the logo
        const std::array<QRect, 3> blocks{QRect(5, 18, 32, 16), QRect(41, 18, 32, 16), QRect(5, 38, 68, 14)};
        for (size_t i = 0; i < blocks.size(); ++i) {
            p.drawRect(blocks[i]);
            p.drawText(blocks[i], Qt::AlignCenter, QStringLiteral("#%1").arg(i + 1));
        }
        p.fillRect(5, 58, 68, 36, QColor(0xdd, 0xe6, 0xf0));
    } else {
        for (int y = 8; y < 50; y += 7) p.drawLine(6, y, page == 2 ? 72 : 40, y);
        p.fillRect(6, 56, 66, 38, QColor(0xdd, 0xe6, 0xf0));
    }
    return picture;
}

} // namespace

struct ProgramSetupDialog::Snapshot {
    ProgramSettings Settings;
    SetupModel Setup;
    bool ProjectModified = false;
    std::array<double, 3 * 7 * kCurvePoints> Table{};
    std::array<double, Energy::kCo2Sources> Factors{};
    int Co2Source = 0;
    bool MetricPower = false;
    bool CumulativePayback = false;
    std::array<float, kParamCount + 1> Params{};
};

ProgramSetupDialog::ProgramSetupDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    FormCreate();
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

ProgramSetupDialog::~ProgramSetupDialog() = default;

// ---- creation -----------------------------------------------------------------------------------

void ProgramSetupDialog::FormCreate() {
    setObjectName(QStringLiteral("TMultip"));
    setWindowTitle(QStringLiteral("Program Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("ProgramSetupDialog { background: white; }"));

    pages_ = Named(new QTabWidget(this), QStringLiteral("PageControl1"));
    pages_->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 130px; min-height: 26px; }"));
    pages_->addTab(BuildPreferences(), QStringLiteral("Preferences"));
    pages_->addTab(BuildEfficiencySetup(), QStringLiteral("Efficiency Setup"));
    pages_->addTab(BuildCustomEfficiency(), QStringLiteral("Custom Efficiency"));
    pages_->addTab(BuildCarbonFootprint(), QStringLiteral("Carbon Footprint"));
    economics_ = new EconomicsSetupPage(session_);
    pages_->addTab(BuildReportLayout(), QStringLiteral("Report Layout"));
    pages_->addTab(economics_, QStringLiteral("Economics"));
    detailedPage_ = new DetailedSetupPage;
    pages_->addTab(detailedPage_, QStringLiteral("Detailed estimate"));

    auto* bar = Named(new QWidget(this), QStringLiteral("Panel1"));
    bar->setFixedHeight(48);
    goBack_ = FormUi::Button(QStringLiteral("GoBack_Button"), QStringLiteral("&Go Back"),
                             QStringLiteral("Go back one page"), bar);
    next_ = FormUi::Button(QStringLiteral("NextButton"), QStringLiteral("&Next Page"),
                           QStringLiteral("Go to next page"), bar);
    ok_ = FormUi::Button(QStringLiteral("SelectBtn"), QStringLiteral("&Ok"), {}, bar);
    cancel_ = FormUi::Button(QStringLiteral("Cancel_Button"), QStringLiteral("&Cancel"), {}, bar);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->addWidget(goBack_);
    barLayout->addWidget(next_);
    barLayout->addStretch();
    barLayout->addWidget(ok_);
    barLayout->addWidget(cancel_);
    connect(goBack_, &QPushButton::clicked, this, &ProgramSetupDialog::GoBack_ButtonClick);
    connect(next_, &QPushButton::clicked, this, &ProgramSetupDialog::NextButtonClick);
    connect(ok_, &QPushButton::clicked, this, &ProgramSetupDialog::SaveButtonClick);
    connect(cancel_, &QPushButton::clicked, this, &ProgramSetupDialog::CloseButtonClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    layout->addWidget(bar);
    resize(688, 506);

    logo_ = new CompanyLogoDialog(session_, this);

    // Every curve edit must exist before any curve is shown or stored.
    for (int type : kLoadOrder)
        for (int point = 1; point <= kCurvePoints; ++point) {
            const QString name = QStringLiteral("%1%2")
                                     .arg(QLatin1String(kCurveNames[size_t(type)].Prefix))
                                     .arg(CurvePointFlow(point));
            if (!findChild<QLineEdit*>(name)) {
                session_.Messages().Show(
                    MessageKind::Error,
                    QStringLiteral("Multip.FormCreate(): InitializeControlArrays() Failed"));
                return;
            }
        }

    l3_->setChecked(true);
    driveCaption_->setText(QStringLiteral("VFD / Inverter"));
    pages_->setCurrentIndex(0);
}

QWidget* ProgramSetupDialog::BuildPreferences() {
    auto* page = Named(new QWidget, QStringLiteral("ctsPreferences"));

    url_ = new LinkLabel(session_, QStringLiteral("Use Proxy Server"), page);
    url_->setObjectName(QStringLiteral("Url"));
    url_->setAccessibleName(QStringLiteral("Use Proxy Server"));
    url_->setEnabled(false); // until the proxy settings window is given
    url_->setStyleSheet(QStringLiteral("color: #808080;"));
    url_->setCursor(Qt::ArrowCursor);
    connect(url_, &LinkLabel::clicked, this, [this] {
        if (showProxy_) showProxy_();
    });

    currency_ = Named(new QGroupBox(QStringLiteral(" Currency "), page), QStringLiteral("Currency"));
    cur_[0] = Radio(QStringLiteral("Cur001"), QStringLiteral("\u20AC, Euro"), currency_);
    cur_[1] = Radio(QStringLiteral("Cur002"), QStringLiteral("$, Dollar"), currency_);
    cur_[2] = Radio(QStringLiteral("Cur003"), QStringLiteral("\u00A3, Pound Sterling"), currency_);
    cur_[3] = Radio(QStringLiteral("Cur004"), QStringLiteral("User defined currency"), currency_);
    cur_[1]->setChecked(true);
    currCustom_ =
        Edit(QStringLiteral("CurrCustom"), QStringLiteral("User defined currency symbol"), currency_);
    currCustom_->setMaxLength(kMaxCurrency);
    InstallFileTextFilter(currCustom_, QString()); // travels in project files
    currCustom_->setText(QStringLiteral("-"));
    currCustom_->setFixedWidth(50);
    auto* curLayout = new QGridLayout(currency_);
    for (int i = 0; i < 4; ++i) curLayout->addWidget(cur_[size_t(i)], i, 0);
    auto* customLine = new QHBoxLayout;
    customLine->addWidget(currCustom_);
    customLine->addWidget(new QLabel(QStringLiteral("(Max 3.)"), currency_));
    customLine->addStretch();
    curLayout->addLayout(customLine, 4, 0);

    auto* dimension = Named(new QGroupBox(QStringLiteral(" Measurement / Weight / Pressure Units "), page),
                            QStringLiteral("DimensionUnits"));
    metric_ = Radio(QStringLiteral("Metric"), QStringLiteral("Metric Units (cm, m, kg, ton, Pa)"), dimension);
    english_ = Radio(QStringLiteral("English"),
                     QStringLiteral("Imperial / English Units (inch, ft, lb, ton, in.wg)"), dimension);
    english_->setChecked(true);
    auto* dimLayout = new QVBoxLayout(dimension);
    dimLayout->addWidget(metric_);
    dimLayout->addWidget(english_);
    // However a button gets checked (a click, the keyboard, an assistive tool's toggle), not while the
    // dialog fills its controls.
    connect(metric_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling_) MetricClick();
    });
    connect(english_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling_) EnglishClick();
    });

    l1_ = Check(QStringLiteral("L1"), QStringLiteral("Welcome message"),
                QStringLiteral("Show welcome message during startup"), page);
    l1_->setVisible(false);
    l2_ = Check(QStringLiteral("L2"), QStringLiteral("Project introduction screen"),
                QStringLiteral("Show project introduction screen when a new project is started"), page);
    l3_ = Check(QStringLiteral("L3"), QStringLiteral("Display payback values per year cumulative"),
                QStringLiteral("Display payback values for system calculation overview cumulative"), page);
    l4_ = Check(
        QStringLiteral("L4"), QStringLiteral("Automatic power unit selection kW / MW "),
        QStringLiteral(
            "When checked the software automatically determines power units depending on the calculation"),
        page);
    l50_ = Check(QStringLiteral("L50"), QStringLiteral("Check for updates"),
                 QStringLiteral("Check if program update is available on the update server"), page);

    units_ = Named(new QGroupBox(QStringLiteral(" Power Units "), page), QStringLiteral("Units"));
    kw_ = Radio(QStringLiteral("Kw"), QStringLiteral("kW"), units_);
    hp_ = Radio(QStringLiteral("Hp"), QStringLiteral("HP"), units_);
    hp_->setChecked(true);
    auto* unitLayout = new QHBoxLayout(units_);
    unitLayout->addWidget(kw_);
    unitLayout->addWidget(hp_);
    unitLayout->addStretch();

    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {l1_, l2_, l3_, l4_, l50_}) checks->addWidget(box);
    checks->addWidget(recoveryInterval_ = new RecoveryIntervalRow(page));
    checks->addStretch();

    auto* layout = new QGridLayout(page);
    layout->addWidget(
        FormUi::Paragraph(
            QStringLiteral("Power Units and Currency can only be changed when there is no active project."),
            page, true),
        0, 0, 1, 2);
    layout->addWidget(currency_, 1, 0);
    layout->addWidget(units_, 2, 0);
    layout->addWidget(dimension, 3, 0);
    layout->addLayout(checks, 1, 1, 3, 1);
    layout->addWidget(url_, 4, 1, Qt::AlignRight);
    layout->setRowStretch(5, 1);
    return page;
}

QLineEdit* ProgramSetupDialog::CurveEdit(int type, int point, QWidget* parent) {
    const int flow = CurvePointFlow(point);
    const QString caption = QString::fromLatin1(kCurveNames[size_t(type)].Caption);
    QLineEdit* edit =
        Edit(QStringLiteral("%1%2").arg(QLatin1String(kCurveNames[size_t(type)].Prefix)).arg(flow),
             QStringLiteral("%1 %2%").arg(caption).arg(flow), parent);
    edit->setText(QStringLiteral("1"));
    edit->setFixedWidth(70);
    SetupEfficiencySettings points;
    if (EfficiencySettings(type, points)) edit->setProperty("param", points.Params[size_t(point - 1)]);
    const QString keys = NumberKeys(session_.Separators);
    InstallKeyFilter(edit, KeyFilter::Mode::AllowOnly, keys);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EfficiencyExit(edit); });
    curves_[size_t(type)][size_t(point - 1)] = edit;
    return edit;
}

QWidget* ProgramSetupDialog::BuildEfficiencySetup() {
    auto* page = Named(new QWidget, QStringLiteral("ctsEfficiencySetup"));
    auto* grid = new QGridLayout;
    grid->addWidget(FormUi::Paragraph(QStringLiteral("Flow"), page, true), 0, 0);
    driveCaption_ = FormUi::Paragraph(QString(), page, true);
    driveCaption_->setObjectName(QStringLiteral("lblVfd"));
    grid->addWidget(driveCaption_, 0, 1);
    grid->addWidget(FormUi::Paragraph(QStringLiteral("Outlet Damper"), page, true), 0, 3);
    grid->addWidget(FormUi::Paragraph(QStringLiteral("Inlet Vane"), page, true), 0, 4);
    grid->addWidget(FormUi::Paragraph(QStringLiteral("Throttling Valve"), page, true), 0, 5);
    for (int point = 1; point <= kCurvePoints; ++point) {
        const int row = point;
        grid->addWidget(new QLabel(QStringLiteral("%1%").arg(CurvePointFlow(point)), page), row, 0);
        QLineEdit* drive = CurveEdit(mtDrive, point, page);
        if (point == 1) {
            grid->addWidget(drive, row, 1);
            grid->addWidget(new QLabel(QStringLiteral("%"), page), row, 2);
            connect(drive, &QLineEdit::editingFinished, this, &ProgramSetupDialog::VfdE100Exit);
        } else {
            drive->setVisible(false); // kept equal to the first
        }
        grid->addWidget(CurveEdit(mtOutletDamper, point, page), row, 3);
        grid->addWidget(CurveEdit(mtInletVane, point, page), row, 4);
        grid->addWidget(CurveEdit(mtThrottlingValve, point, page), row, 5);
    }
    QPushButton* reset = FormUi::Button(QStringLiteral("bibEffcSetp_Rset"), QStringLiteral("&Reset"),
                                        QStringLiteral("Reset efficiency values to default."), page);
    connect(reset, &QPushButton::clicked, this, &ProgramSetupDialog::bibEffcSetp_RsetClick);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Efficiency Setup"), page));
    layout->addLayout(grid);
    layout->addWidget(reset, 0, Qt::AlignRight);
    layout->addStretch();
    return page;
}

QWidget* ProgramSetupDialog::BuildCustomEfficiency() {
    auto* page = Named(new QWidget, QStringLiteral("ctsCustomEfficiency"));
    auto* panels = new QHBoxLayout;
    for (int type : {mtCustom1, mtCustom2}) {
        const bool first = type == mtCustom1;
        auto* panel =
            Named(new QGroupBox(
                      first ? QStringLiteral("Custom Control 1") : QStringLiteral("Custom Control 2"), page),
                  first ? QStringLiteral("pnlCustom1") : QStringLiteral("pnlCustom2"));
        auto* grid = new QGridLayout(panel);
        auto* titleLabel = new QLabel(QStringLiteral("Title:"), panel);
        QLineEdit* title =
            Edit(first ? QStringLiteral("CustomTitle1") : QStringLiteral("CustomTitle2"),
                 first ? QStringLiteral("Custom Control 1 Title") : QStringLiteral("Custom Control 2 Title"),
                 panel, QStringLiteral("Enter custom control title here"));
        title->setMaxLength(kMaxCustomTitleEdit);
        InstallFileTextFilter(title, QString());
        titleLabel->setBuddy(title);
        grid->addWidget(titleLabel, 0, 0);
        grid->addWidget(title, 0, 1);
        QCheckBox* select = Check(first ? QStringLiteral("Cust1Select") : QStringLiteral("Cust2Select"),
                                  QStringLiteral("Selected"),
                                  QStringLiteral("Click here to select custom control method"), panel);
        select->setVisible(false);
        grid->addWidget(FormUi::Paragraph(QStringLiteral("Flow"), panel, true), 1, 0);
        grid->addWidget(FormUi::Paragraph(QStringLiteral("Efficiency"), panel, true), 1, 1);
        for (int point = 1; point <= kCurvePoints; ++point) {
            grid->addWidget(new QLabel(QStringLiteral("%1%").arg(CurvePointFlow(point)), panel), point + 1,
                            0);
            grid->addWidget(CurveEdit(type, point, panel), point + 1, 1);
        }
        (first ? customTitle1_ : customTitle2_) = title;
        (first ? cust1Select_ : cust2Select_) = select;
        panels->addWidget(panel);
    }
    QPushButton* reset = FormUi::Button(QStringLiteral("bibCustEffc_Rset"), QStringLiteral("&Reset"),
                                        QStringLiteral("Reset custom efficiency values to default."), page);
    connect(reset, &QPushButton::clicked, this, &ProgramSetupDialog::bibCustEffc_RsetClick);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Efficiency Setup"), page));
    layout->addLayout(panels);
    layout->addWidget(reset, 0, Qt::AlignRight);
    layout->addStretch();
    return page;
}

QWidget* ProgramSetupDialog::BuildCarbonFootprint() {
    auto* page = Named(new QWidget, QStringLiteral("ctsCarbonFootprint"));
    const QString keys = NumberKeys(session_.Separators);
    auto* grid = new QGridLayout;
    for (const Co2FactorField& f : kCo2Factors) {
        const size_t i = size_t(f.Source);
        cfp_[i] = Radio(kCo2ButtonNames[i], f.Caption, page);
        cfpLbs_[i] = Edit(kCo2EditNames[i], f.Caption + QStringLiteral(" CO2 per kWh"), page);
        cfpLbs_[i]->setText(QStringLiteral("1.000"));
        cfpLbs_[i]->setFixedWidth(80);
        cfpLbs_[i]->setProperty("param", f.Param); // the edit's tag
        InstallKeyFilter(cfpLbs_[i], KeyFilter::Mode::AllowOnly, keys);
        QLineEdit* edit = cfpLbs_[i];
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { MultipExit(edit); });
        connect(edit, &QLineEdit::textEdited, this, [this, i] { co2Unedited_[i] = false; });
        grid->addWidget(cfp_[i], int(i), 0);
        grid->addWidget(cfpLbs_[i], int(i), 1);
    }
    cfp_[0]->setChecked(true);
    cfpDes_ = Edit(QStringLiteral("CfpDes"), QStringLiteral("User defined description"), page);
    cfpDes_->setMaxLength(kMaxCo2Description);
    InstallFileTextFilter(cfpDes_, QString());
    grid->addWidget(cfpDes_, 4, 0);

    auto* unitBox = Named(new QGroupBox(page), QStringLiteral("grpWeight"));
    weightLabel_ = Named(new QLabel(QStringLiteral("Lbs"), unitBox), QStringLiteral("WeightLabel"));
    auto* unitLine = new QHBoxLayout(unitBox);
    unitLine->addWidget(weightLabel_);
    unitLine->addWidget(new QLabel(QStringLiteral("of CO2 produced per kWh"), unitBox));
    unitLine->addStretch();
    grid->addWidget(unitBox, 0, 2, 2, 1);

    QPushButton* reset = FormUi::Button(QStringLiteral("bibCrbnFtpr_Rset"), QStringLiteral("&Reset"),
                                        QStringLiteral("Reset carbon footprint values to default."), page);
    connect(reset, &QPushButton::clicked, this, &ProgramSetupDialog::bibCrbnFtpr_RsetClick);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Carbon Footprint Calculation"), page));
    layout->addWidget(FormUi::Paragraph(QStringLiteral("Carbon emissions"), page, true));
    layout->addWidget(FormUi::Paragraph(
        QStringLiteral("Calculate Carbon Dioxide (CO2) savings based on electricity produced from:"), page));
    layout->addLayout(grid);
    layout->addWidget(FormUi::Paragraph(QStringLiteral("Important Notes: "), page, true));
    layout->addWidget(FormUi::Paragraph(
        QStringLiteral(
            "Carbon emissions default conversion data is based on fuel type in Lbs of CO2 for USA."),
        page));
    layout->addWidget(
        FormUi::Paragraph(QStringLiteral("Weight unit based on selection in preferences."), page));
    layout->addWidget(reset, 0, Qt::AlignRight);
    layout->addStretch();
    return page;
}

QWidget* ProgramSetupDialog::BuildReportLayout() {
    auto* page = Named(new QWidget, QStringLiteral("ctsReportLayout"));
    auto* companyLabel = new QLabel(QStringLiteral("Company Address Information:"), page);
    companyInfo_ = Named(new QPlainTextEdit(page), QStringLiteral("CompanyInfo"),
                         QStringLiteral("Enter company address information"),
                         QStringLiteral("Company Address Information"));
    LimitMemo(companyInfo_, kMaxMemo);
    auto* prByLabel = new QLabel(QStringLiteral("Prepared By:"), page);
    prBy_ = Named(new QPlainTextEdit(page), QStringLiteral("PrBy"),
                  QStringLiteral("Enter your information here"), QStringLiteral("Prepared By"));
    LimitMemo(prBy_, kMaxMemo);

    logoPreview_ = Named(new QLabel(page), QStringLiteral("imgReptLayt_Logo"), {},
                         QStringLiteral("Company logo preview"));
    logoPreview_->setFixedSize(CompanyLogoDialog::kMaxWidth, CompanyLogoDialog::kMaxHeight);
    logoPreview_->setAlignment(Qt::AlignCenter);

    auto* logoPanel = Named(new QGroupBox(page), QStringLiteral("pnlCustLogo"));
    auto* logoLabel = new QLabel(QStringLiteral("Custom Logo Filename:"), logoPanel);
    logoFileN_ = Edit(QStringLiteral("LogoFileN"), QStringLiteral("Custom Logo Filename"), logoPanel,
                      QStringLiteral("Filename to your logo"));
    logoFileN_->setMaxLength(int(kMaxLogoFileName));
    logoLabel->setBuddy(logoFileN_);
    QPushButton* view =
        FormUi::Button(QStringLiteral("BitBtn1"), QStringLiteral("&View / Select Company Logo"),
                       QStringLiteral("View / Select company logo"), logoPanel);
    QPushButton* clear = FormUi::Button(QStringLiteral("BitBtn2"), QStringLiteral("&Clear"),
                                        QStringLiteral("Clear logo"), logoPanel);
    connect(view, &QPushButton::clicked, this, &ProgramSetupDialog::VIEVLogo);
    connect(clear, &QPushButton::clicked, this, &ProgramSetupDialog::ClearButtonClick);
    auto* logoLayout = new QGridLayout(logoPanel);
    logoLayout->addWidget(logoLabel, 0, 0);
    logoLayout->addWidget(
        new QLabel(QStringLiteral("Your company logo will be displayed / printed \n"
                                  "in the upper left section on the report (above block #1)."),
                   logoPanel),
        0, 1, 1, 2);
    logoLayout->addWidget(logoFileN_, 1, 0, 1, 3);
    logoLayout->addWidget(view, 2, 1);
    logoLayout->addWidget(clear, 2, 2);

    auto* pictures = new QHBoxLayout;
    for (int n = 1; n <= 3; ++n) {
        auto* picture = Named(new QLabel(page), QStringLiteral("imgReptLayt%1").arg(n), {},
                              QStringLiteral("Report layout, page %1").arg(n));
        picture->setPixmap(ReportPagePicture(n));
        pictures->addWidget(picture);
    }
    pictures->addStretch();

    auto* layout = new QGridLayout(page);
    layout->addLayout(pictures, 0, 0);
    layout->addWidget(FormUi::Paragraph(QStringLiteral("#3: Indicates customer information."), page), 1, 0);
    layout->addWidget(logoPreview_, 2, 0, 2, 1);
    layout->addWidget(companyLabel, 0, 1);
    layout->addWidget(companyInfo_, 1, 1);
    layout->addWidget(prByLabel, 2, 1);
    layout->addWidget(prBy_, 3, 1);
    layout->addWidget(logoPanel, 4, 0, 1, 2);
    layout->addWidget(economics_->ReportPageBox(), 5, 0, 1, 2);
    companyLabel->setBuddy(companyInfo_);
    prByLabel->setBuddy(prBy_);
    return page;
}

// ---- showing ------------------------------------------------------------------------------------

int ProgramSetupDialog::Run(QDialog& dialog) {
    return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

void ProgramSetupDialog::SetProxyWindow(std::function<void()> show) {
    showProxy_ = std::move(show);
    const bool offered = bool(showProxy_);
    url_->setEnabled(offered);
    url_->setStyleSheet(offered ? QString() : QStringLiteral("color: #808080;"));
    url_->setCursor(offered ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

int ProgramSetupDialog::ShowModal() {
    pages_->setCurrentIndex(0);
    return Run(*this);
}

bool ProgramSetupDialog::ShowAtPage(const QString& page) {
    for (int i = 0; i < pages_->count(); ++i) {
        if (pages_->tabText(i) != page) continue;
        if (!pages_->isTabVisible(i)) return false;
        pages_->setCurrentIndex(i);
        Run(*this);
        return true;
    }
    return false;
}

void ProgramSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void ProgramSetupDialog::FormShow() {
    TakeSnapshot();
    economics_->Show();
    const bool editable = !session_.ProjectActive;
    units_->setEnabled(editable);
    currency_->setEnabled(editable);
    for (QRadioButton* b : cur_) b->setEnabled(editable);
    kw_->setEnabled(editable);
    hp_->setEnabled(editable);
    currCustom_->setEnabled(editable);

    SettingsRegistry& reg = session_.Regist;
    ProgramSettings& settings = session_.Settings;
    SetupModel& setup = session_.Setup;
    settings.LogoFileName = reg.ReadString(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), QString())
                                .left(kMaxLogoFileName);
    settings.ReportCustomerBlock = reg.ReadProgramFlag(QStringLiteral("L1"), true);
    settings.ShowIntroScreen = reg.ReadProgramFlag(QStringLiteral("L2"), true);
    session_.Project.SetCumulativePayback(reg.ReadProgramFlag(QStringLiteral("L3"), true));
    settings.AutoPowerUnit = reg.ReadProgramFlag(QStringLiteral("L4"), true);
    settings.AutoUpdateCheck = reg.ReadProgramFlag(QStringLiteral("L50"), false);
    setup.L1 = settings.ReportCustomerBlock;
    setup.L2 = settings.ShowIntroScreen;
    setup.L3 = session_.Project.CumulativePayback();
    setup.L4 = settings.AutoPowerUnit;
    setup.L50 = settings.AutoUpdateCheck;
    recoveryInterval_->Load(reg);
    LoadDetailedSettings(session_, true);

    for (const Co2FactorField& f : kCo2Factors)
        setup.*f.Edit = Co2FactorText(session_.Project.Co2Factor(f.Source));
    setup.LogoFileN = settings.LogoFileName;
    setup.PrBy = MemoLines(reg.ReadString(QStringLiteral("USER"), QStringLiteral("PREP"), QString()));
    setup.CompanyInfo =
        MemoLines(reg.ReadString(QStringLiteral("USER"), QStringLiteral("CPINFO"), QString()));
    co2InKg_ = settings.MetricUnits;

    const EfficiencyContext curves = session_.Curves();
    for (int type : kLoadOrder) ApplyEfficiency(curves, type, CurveApply::ShowInDialog);
    setup.CustomTitle1 = settings.Custom1Title;
    setup.CustomTitle2 = settings.Custom2Title;
    setup.Cust1Select = settings.Custom1Selected;
    setup.Cust2Select = settings.Custom2Selected;
    ModelToWidgets();
    // Read back from the controls, as Ok reads them, so that what nobody touched compares equal.
    const SetupModel model = setup;
    WidgetsToModel();
    shown_ = std::make_unique<SetupModel>(setup);
    setup = model;
}

void ProgramSetupDialog::ModelToWidgets() {
    const SetupModel& setup = session_.Setup;
    const QScopedValueRollback<bool> filling(filling_, true);
    const std::array<bool, 4> currency{setup.Cur001, setup.Cur002, setup.Cur003, setup.Cur004};
    for (size_t i = 0; i < 4; ++i) SetChecked(cur_[i], currency[i]);
    ShowWhole(currCustom_, setup.CurrCustom, kMaxCurrency);
    SetChecked(metric_, setup.Metric);
    SetChecked(english_, setup.English);
    SetChecked(kw_, setup.Kw);
    SetChecked(hp_, setup.Hp);
    l1_->setChecked(setup.L1);
    l2_->setChecked(setup.L2);
    l3_->setChecked(setup.L3);
    l4_->setChecked(setup.L4);
    l50_->setChecked(setup.L50);
    detailedPage_->Show(setup);
    cust1Select_->setChecked(setup.Cust1Select);
    cust2Select_->setChecked(setup.Cust2Select);
    ShowWhole(customTitle1_, setup.CustomTitle1, kMaxCustomTitleEdit);
    ShowWhole(customTitle2_, setup.CustomTitle2, kMaxCustomTitleEdit);
    const std::array<bool, 4> co2{setup.Cfp01, setup.Cfp02, setup.Cfp03, setup.Cfp04};
    for (const Co2FactorField& f : kCo2Factors) {
        const size_t i = size_t(f.Source);
        const QString& text = setup.*f.Edit;
        double v = 0;
        co2Unedited_[i] = ParseSetupNumber(text, session_.Separators, v);
        co2Shown_[i] = co2Unedited_[i] ? v : session_.Project.Co2Factor(f.Source);
        cfpLbs_[i]->setText(text);
        cfpLbs_[i]->setEnabled(setup.CfpLbsEnabled);
    }
    for (size_t i = 0; i < 4; ++i) SetChecked(cfp_[i], co2[i]);
    ShowWhole(cfpDes_, setup.CfpDes, kMaxCo2Description);
    weightLabel_->setText(setup.WeightLabel);
    ShowWhole(prBy_, setup.PrBy.join(QLatin1Char('\n')));
    ShowWhole(companyInfo_, setup.CompanyInfo.join(QLatin1Char('\n')));
    ShowLogo(setup.LogoFileN);
    ShowCurves({mtCustom1, mtCustom2, mtInletVane, mtOutletDamper, mtThrottlingValve, mtDrive});
}

void ProgramSetupDialog::WidgetsToModel() {
    SetupModel& setup = session_.Setup;
    setup.Cur001 = cur_[0]->isChecked();
    setup.Cur002 = cur_[1]->isChecked();
    setup.Cur003 = cur_[2]->isChecked();
    setup.Cur004 = cur_[3]->isChecked();
    setup.CurrCustom = currCustom_->text();
    setup.Metric = metric_->isChecked();
    setup.English = english_->isChecked();
    setup.Kw = kw_->isChecked();
    setup.Hp = hp_->isChecked();
    setup.L1 = l1_->isChecked();
    setup.L2 = l2_->isChecked();
    setup.L3 = l3_->isChecked();
    setup.L4 = l4_->isChecked();
    setup.L50 = l50_->isChecked();
    detailedPage_->Take(setup);
    setup.Cust1Select = cust1Select_->isChecked();
    setup.Cust2Select = cust2Select_->isChecked();
    setup.CustomTitle1 = customTitle1_->text();
    setup.CustomTitle2 = customTitle2_->text();
    setup.Cfp01 = cfp_[0]->isChecked();
    setup.Cfp02 = cfp_[1]->isChecked();
    setup.Cfp03 = cfp_[2]->isChecked();
    setup.Cfp04 = cfp_[3]->isChecked();
    for (const Co2FactorField& f : kCo2Factors) setup.*f.Edit = cfpLbs_[size_t(f.Source)]->text();
    setup.CfpDes = cfpDes_->text();
    setup.PrBy = MemoLines(prBy_->toPlainText());
    setup.CompanyInfo = MemoLines(companyInfo_->toPlainText());
    setup.LogoFileN = logoFileN_->text();
    for (int type : kLoadOrder)
        for (int point = 1; point <= kCurvePoints; ++point)
            setup.SetEfficiencyText(type, point,
                                    curves_[size_t(type)][size_t(point - 1)]->text().toStdString());
}

void ProgramSetupDialog::ShowCurves(std::initializer_list<int> types) {
    for (int type : types)
        for (int point = 1; point <= kCurvePoints; ++point)
            curves_[size_t(type)][size_t(point - 1)]->setText(
                QString::fromStdString(session_.Setup.EfficiencyText(type, point)));
}

void ProgramSetupDialog::ShowLogo(const QString& file) {
    logoFileN_->setText(file);
    logoFileN_->setToolTip(file);
    const QImage image = file.isEmpty() ? QImage() : CompanyLogoDialog::ReadLogo(file);
    if (image.isNull())
        logoPreview_->clear();
    else
        logoPreview_->setPixmap(QPixmap::fromImage(image));
}

void ProgramSetupDialog::ShowFactor(size_t source, double value) {
    co2Shown_[source] = value;
    co2Unedited_[source] = true;
    cfpLbs_[source]->setText(Co2FactorText(value));
}

bool ProgramSetupDialog::FactorValue(size_t source, double& value) const {
    if (co2Unedited_[source]) {
        value = co2Shown_[source];
        return true;
    }
    return ParseSetupNumber(cfpLbs_[source]->text(), session_.Separators, value);
}

// ---- closing ------------------------------------------------------------------------------------

QLineEdit* ProgramSetupDialog::FirstUnreadableEfficiency() const {
    for (int type : kStoreOrder)
        for (int point = 1; point <= kCurvePoints; ++point) {
            QLineEdit* edit = curves_[size_t(type)][size_t(point - 1)];
            double v = 0;
            if (!ParseSetupNumber(edit->text(), session_.Separators, v)) return edit;
        }
    return nullptr;
}

void ProgramSetupDialog::SaveButtonClick() {
    // What leaving the edit would have done, for the edit the person was still in.
    for (QLineEdit* edit : cfpLbs_)
        if (edit->hasFocus()) MultipExit(edit);
    for (const auto& points : curves_)
        for (QLineEdit* edit : points)
            if (edit && edit->hasFocus()) EfficiencyExit(edit);
    VfdE100Exit();
    // An emptied factor keeps the last value it showed.
    for (size_t i = 0; i < cfpLbs_.size(); ++i)
        if (cfpLbs_[i]->text().trimmed().isEmpty()) ShowFactor(i, co2Shown_[i]);
    if (QLineEdit* bad = FirstUnreadableEfficiency()) {
        for (int i = 0; i < pages_->count(); ++i)
            if (pages_->widget(i)->isAncestorOf(bad)) pages_->setCurrentIndex(i);
        session_.Messages().Show(MessageKind::Warning,
                                 QStringLiteral("%1: \"%2\" is not a number. Please enter a number.")
                                     .arg(bad->accessibleName(), bad->text()));
        bad->setFocus();
        bad->selectAll();
        return;
    }
    QString economicsProblem;
    if (QLineEdit* bad = economics_->FirstBadEdit(economicsProblem)) {
        pages_->setCurrentWidget(economics_);
        session_.Messages().Show(MessageKind::Warning, economicsProblem);
        bad->setFocus();
        bad->selectAll();
        return;
    }
    WidgetsToModel();
    Save_Opt(session_, shown_.get());
    economics_->Store();
    recoveryInterval_->Store(session_.Regist);
    accept();
}

void ProgramSetupDialog::CloseButtonClick() {
    reject();
}

void ProgramSetupDialog::done(int result) {
    if (result == QDialog::Accepted)
        FormDeactivate();
    else if (snapshot_)
        RestoreSnapshot();
    snapshot_.reset();
    QDialog::done(result);
}

void ProgramSetupDialog::FormDeactivate() {
    for (const Co2FactorField& f : kCo2Factors) {
        double v = 0;
        if (ParseSetupNumber(cfpLbs_[size_t(f.Source)]->text(), session_.Separators, v))
            session_.Params.SetParamValue(f.Param, float(v));
    }
}

void ProgramSetupDialog::TakeSnapshot() {
    snapshot_ = std::make_unique<Snapshot>();
    Snapshot& s = *snapshot_;
    s.Settings = session_.Settings;
    s.Setup = session_.Setup;
    s.ProjectModified = session_.ProjectModified;
    const ProjectAnalysis& project = session_.Project;
    for (int app = 1; app <= 3; ++app)
        for (int column = 1; column <= 7; ++column)
            for (int point = 1; point <= kCurvePoints; ++point)
                s.Table[size_t(((app - 1) * 7 + column - 1) * kCurvePoints + point - 1)] =
                    project.Efficiency(app, column, point);
    for (int source = 0; source < Energy::kCo2Sources; ++source)
        s.Factors[size_t(source)] = project.Co2Factor(source);
    s.Co2Source = project.Co2Source();
    s.MetricPower = project.MetricPower();
    s.CumulativePayback = project.CumulativePayback();
    for (int n = 1; n <= kParamCount; ++n) s.Params[size_t(n)] = session_.Params.ParamValue(n);
}

void ProgramSetupDialog::RestoreSnapshot() {
    const Snapshot& s = *snapshot_;
    session_.Settings = s.Settings;
    session_.Setup = s.Setup;
    ProjectAnalysis& project = session_.Project;
    for (int app = 1; app <= 3; ++app)
        for (int column = 1; column <= 7; ++column) {
            if (column == 2) continue; // carries no curve
            for (int point = 1; point <= kCurvePoints; ++point)
                project.SetEfficiency(
                    app, column, s.Table[size_t(((app - 1) * 7 + column - 1) * kCurvePoints + point - 1)],
                    point);
        }
    for (int source = 0; source < Energy::kCo2Sources; ++source)
        project.SetCo2Factor(source, s.Factors[size_t(source)]);
    project.SetCo2Source(s.Co2Source);
    project.SetMetricPower(s.MetricPower);
    project.SetCumulativePayback(s.CumulativePayback);
    for (int n = 1; n <= kParamCount; ++n) session_.Params.SetParamValue(n, s.Params[size_t(n)]);
    session_.ProjectModified = s.ProjectModified;
}

// ---- handlers -----------------------------------------------------------------------------------

void ProgramSetupDialog::NextButtonClick() {
    NextVisiblePage(pages_);
}

void ProgramSetupDialog::GoBack_ButtonClick() {
    PreviousVisiblePage(pages_);
}

void ProgramSetupDialog::MetricClick() {
    weightLabel_->setText(WeightLabelText(true));
    if (co2InKg_) return;
    co2InKg_ = true;
    for (size_t i = 0; i < cfpLbs_.size(); ++i) {
        double v = 0;
        if (FactorValue(i, v)) ShowFactor(i, v * kKgPerLb);
    }
}

void ProgramSetupDialog::EnglishClick() {
    weightLabel_->setText(WeightLabelText(false));
    if (!co2InKg_) return;
    co2InKg_ = false;
    for (size_t i = 0; i < cfpLbs_.size(); ++i) {
        double v = 0;
        if (FactorValue(i, v)) ShowFactor(i, v / kKgPerLb);
    }
}

void ProgramSetupDialog::MultipExit(QLineEdit* edit) {
    const auto source = size_t(std::find(cfpLbs_.begin(), cfpLbs_.end(), edit) - cfpLbs_.begin());
    if (source >= cfpLbs_.size() || edit->text().isEmpty()) return;
    const Parameter* p = session_.Params.Param(edit->property("param").toInt());
    if (!p) return;
    double v = 0;
    if (!FactorValue(source, v)) {
        // Not a number at all: the value the edit showed last stays.
        session_.Desktop().Beep();
        v = co2Shown_[source];
    } else if (v > p->Max) {
        session_.Desktop().Beep();
        v = p->Max;
    } else if (v < p->Min) {
        session_.Desktop().Beep();
        v = p->Min;
    }
    ShowFactor(source, v);
    session_.ProjectModified = true;
}

void ProgramSetupDialog::EfficiencyExit(QLineEdit* edit) {
    // A text that is no number is left for Ok to refuse.
    const auto held = HoldToParameter(session_, edit->property("param").toInt(), edit->text());
    if (!held || !held->Clamped) return;
    session_.Desktop().Beep();
    edit->setText(held->Text);
}

void ProgramSetupDialog::VfdE100Exit() {
    const QString text = curves_[mtDrive][0]->text();
    for (int point = 2; point <= kCurvePoints; ++point) curves_[mtDrive][size_t(point - 1)]->setText(text);
}

void ProgramSetupDialog::bibEffcSetp_RsetClick() {
    const EfficiencyContext curves = session_.Curves();
    for (int type : {mtDrive, mtOutletDamper, mtInletVane, mtThrottlingValve})
        ApplyEfficiency(curves, type, CurveApply::FromFactory);
    for (int type : {mtDrive, mtOutletDamper, mtInletVane, mtThrottlingValve})
        ApplyEfficiency(curves, type, CurveApply::ShowInDialog);
    ShowCurves({mtDrive, mtOutletDamper, mtInletVane, mtThrottlingValve});
}

void ProgramSetupDialog::bibCustEffc_RsetClick() {
    const EfficiencyContext curves = session_.Curves();
    for (int type : {mtCustom1, mtCustom2}) ApplyEfficiency(curves, type, CurveApply::FromFactory);
    for (int type : {mtCustom1, mtCustom2}) ApplyEfficiency(curves, type, CurveApply::ShowInDialog);
    ShowCurves({mtCustom1, mtCustom2});
    cust1Select_->setChecked(false);
    cust2Select_->setChecked(false);
    session_.Settings.Custom1Selected = false;
    session_.Settings.Custom2Selected = false;
    customTitle1_->setText(QStringLiteral("Custom 1"));
    customTitle2_->setText(QStringLiteral("Custom 2"));
    session_.Settings.Custom1Title = customTitle1_->text();
    session_.Settings.Custom2Title = customTitle2_->text();
}

void ProgramSetupDialog::bibCrbnFtpr_RsetClick() {
    // The defaults are per pound; the edits show the weight unit beside them.
    for (const Co2FactorField& f : kCo2Factors) {
        double v = 0;
        ParsePlainNumber(session_.Params.ParamDefaultText(f.Param), v);
        ShowFactor(size_t(f.Source), co2InKg_ ? v * kKgPerLb : v);
    }
}

void ProgramSetupDialog::VIEVLogo() {
    session_.Settings.LogoFileName = logoFileN_->text();
    Run(*logo_);
    if (logo_->LogoAccepted()) ShowLogo(session_.Settings.LogoFileName);
}

void ProgramSetupDialog::ClearButtonClick() {
    session_.Settings.LogoFileName.clear();
    ShowLogo(QString());
}
