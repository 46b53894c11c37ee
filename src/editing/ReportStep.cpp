// Step 5: what the energy report contains, and the four ways out: preview, print, export, e-mail.
#include "editing/ReportStep.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "editing/ReportWindows.h"
#include "settings/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These values travel as a plain int through the button lambdas into RunReportOutput, whose switch
// picks the output; any other value does nothing there.
enum Output : int { outEmail = 0, outExport = 1, outPrint = 2, outPreview = 3 };

// Pictures are shown at this many pixels square; Picture asks FormUi for an icon twice as large,
// which Qt scales down into this size.
constexpr int kIconSize = 32;

// BuildPage reads entry g-1 as the caption of box G<g> for g from 1 to kReportGraphs, so this
// array must hold at least kReportGraphs captions.
const char* const kGraphCaptions[] = {"Payback",        "Duty Cycle",
                                      "Power Required", "Annual Energy Usage",
                                      "CO2 Emissions",  "Annual Energy Savings"};

// One line of the outputs grid. Row is the grid row, not a position in kOutputs: export's format
// line takes row 3, so e-mail sits on row 4.
struct OutputRow {
    int Row;
    const char* Picture;
    FormUi::Pictogram Kind;
    const char* Link;
    const char* Caption; // also the picture's hint
    Output Mode;
    const char* Wait; // the label shown while the output is prepared; none for a quick one
};
// The wait names must stay as they are, because the report code finds these labels by object name
// under the form's window. Export has none.
const OutputRow kOutputs[] = {
    {0, "Image3", FormUi::Pictogram::Preview, "Url", "View Energy Savings Estimation Report", outPreview,
     "WaitLabel01"},
    {1, "Image6", FormUi::Pictogram::Print, "Link1", "Print Energy Savings Estimation Report", outPrint,
     "WaitLabel02"},
    {2, "imgStp5_Expo", FormUi::Pictogram::Export, "Link2", "Export Energy Savings Estimation Report",
     outExport, nullptr},
    {4, "imgStp5_Mail", FormUi::Pictogram::Email, "Link3", "E-mail Energy Savings Estimation Report",
     outEmail, "WaitLabel04"},
};

// Builds the clickable picture of one output row; an empty name leaves the object name unset.
QToolButton* Picture(const QString& name, FormUi::Pictogram kind, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    if (!name.isEmpty()) button->setObjectName(name);
    button->setIcon(FormUi::PictogramIcon(kind, kIconSize * 2));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(hint);
    // A picture only: the hint names it, as the link beside it.
    button->setAccessibleName(hint);
    return button;
}

} // namespace

// Only a reference to the session is kept, so the Session must outlive this step.
ReportStep::ReportStep(Session& session, QObject* parent) : QObject(parent), session_(session) {}

// Every other method depends on the pointers set here, so this must run first, then
// InitializeControlArrays, then LoadReportOptions. page_ is kept so the report windows can later
// take its top-level window as their parent.
QWidget* ReportStep::BuildPage(QWidget* parent) {
    QWidget* page = FormUi::Panel(QStringLiteral("Step5"), parent);
    page_ = page;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(FormUi::Heading(QStringLiteral("lblStp5_Titl"), QStringLiteral("Final Report"), page));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    layout->addLayout(columns, 1);

    // What the report contains.
    QFrame* options =
        FormUi::Section(QStringLiteral("pnlStp5_RprtOptn"), QStringLiteral("Report Options"), page);
    QVBoxLayout* optionsBody = FormUi::SectionBody(options);
    pageR1_ = new QRadioButton(QStringLiteral("Energy Savings Estimation Page"), options);
    pageR1_->setObjectName(QStringLiteral("Page_R1"));
    pageR2_ = new QRadioButton(QStringLiteral("Full Energy Savings Estimation Report"), options);
    pageR2_->setObjectName(QStringLiteral("Page_R2"));
    // The group makes the two page choices exclusive; it is parented to the options frame, which
    // owns it.
    auto* pages = new QButtonGroup(options);
    pages->addButton(pageR1_);
    pages->addButton(pageR2_);
    optionsBody->addWidget(pageR1_);
    optionsBody->addWidget(pageR2_);
    auto* sections = new QVBoxLayout;
    // The 24-pixel left margin sets the section boxes and charts under the full report choice.
    sections->setContentsMargins(24, 0, 0, 0);
    pageR2b_ = new QCheckBox(QStringLiteral("System Data"), options);
    pageR2b_->setObjectName(QStringLiteral("Page_R2b"));
    pageR2c_ = new QCheckBox(QStringLiteral("Chart Page(s)"), options);
    pageR2c_->setObjectName(QStringLiteral("Page_R2c"));
    sections->addWidget(pageR2b_);
    sections->addWidget(pageR2c_);
    auto* charts = new QGridLayout;
    charts->setContentsMargins(24, 2, 0, 0);
    charts->setHorizontalSpacing(18);
    // The charts fill a grid of three rows, top to bottom and then the next column: g=4 lands at
    // row 0, column 1, and g=6 at row 2, column 1.
    for (int g = 1; g <= kReportGraphs; ++g) {
        auto* box = new QCheckBox(QString::fromLatin1(kGraphCaptions[g - 1]), options);
        // Names G1..G6 are what InitializeControlArrays looks up with "G%d"; renaming them leaves
        // ReportChartChecks unfilled.
        box->setObjectName(QStringLiteral("G%1").arg(g));
        charts->addWidget(box, (g - 1) % 3, (g - 1) / 3);
        // clicked fires only on user input, never on setChecked, so ShowReportOptions can set
        // these boxes without calling back in here.
        connect(box, &QCheckBox::clicked, this, [this, box] { ReportOptionClicked(box); });
    }
    sections->addLayout(charts);
    optionsBody->addLayout(sections);
    optionsBody->addStretch(1);
    auto* editLine = new QHBoxLayout;
    editReportButton_ = FormUi::Button(
        QStringLiteral("EditReportButton"), QStringLiteral("&Edit Report"),
        QStringLiteral("Edit the report's layout and the \"Prepared by\" information"), options);
    // Stays disabled until SetProgramSetupAvailable(true).
    editReportButton_->setEnabled(false);
    editLine->addWidget(editReportButton_);
    editLine->addStretch(1);
    optionsBody->addLayout(editLine);
    columns->addWidget(options, 1);
    // The two page choices and the two section boxes share one handler, which tells them apart by
    // pointer.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{pageR1_, pageR2_, pageR2b_, pageR2c_})
        connect(b, &QAbstractButton::clicked, this, [this, b] { ReportOptionClicked(b); });
    connect(editReportButton_, &QPushButton::clicked, this,
            [this] { emit programSetupRequested(QStringLiteral("Report Layout")); });

    // The outputs.
    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    columns->addLayout(right, 1);
    QFrame* outputs = FormUi::Section(QStringLiteral("pnlStp5_Outp"),
                                      QStringLiteral("Energy Savings Estimation Report"), page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // Column 2 takes the spare width, which holds the wait labels and the format line.
    grid->setColumnStretch(2, 1);
    FormUi::SectionBody(outputs)->addLayout(grid);
    for (const OutputRow& o : kOutputs) {
        const QString caption = QString::fromLatin1(o.Caption);
        QToolButton* picture = Picture(QString::fromLatin1(o.Picture), o.Kind, caption, outputs);
        grid->addWidget(picture, o.Row, 0);
        QPushButton* button = FormUi::LinkButton(QString::fromLatin1(o.Link), caption, outputs);
        grid->addWidget(button, o.Row, 1);
        // The mode is captured by value, so each picture and link keeps its own output.
        const int mode = o.Mode;
        connect(picture, &QToolButton::clicked, this, [this, mode] { RunReportOutput(mode); });
        connect(button, &QPushButton::clicked, this, [this, mode] { RunReportOutput(mode); });
        if (o.Wait) {
            QLabel* wait = FormUi::Label(QString::fromLatin1(o.Wait),
                                         QStringLiteral("Please wait preparing report...."), outputs, "wait");
            // Hidden from the start; the report code shows it only while it prepares that output.
            wait->hide();
            grid->addWidget(wait, o.Row, 2);
        }
        // The format choice goes on the row below export and spans columns 1 and 2.
        if (o.Mode == outExport) {
            auto* format = new QHBoxLayout;
            format->setContentsMargins(0, 0, 0, 0);
            format->addWidget(FormUi::Label(QString(), QStringLiteral("Format:"), outputs, "note"));
            exportSelection_ = new QComboBox(outputs);
            exportSelection_->setObjectName(QStringLiteral("ExportSelection"));
            for (int f = 0; f < kExportFormats; ++f)
                exportSelection_->addItem(ExportFormatCaption(ExportFormat(f)), f);
            format->addWidget(exportSelection_);
            format->addStretch(1);
            grid->addLayout(format, o.Row + 1, 1, 1, 2);
        }
    }
    FormUi::SectionBody(outputs)->addStretch(1);
    right->addWidget(outputs, 1);

    QFrame* file = FormUi::Section(QStringLiteral("pnlStp5_ProjFile"), QStringLiteral("Project File"), page);
    auto* fileLine = new QHBoxLayout;
    QPushButton* save = FormUi::Button(QStringLiteral("BitBtn15"), QStringLiteral("Save"),
                                       QStringLiteral("Save project file"), file);
    QPushButton* saveAs = FormUi::Button(QStringLiteral("SaveButton"), QStringLiteral("Save as..."),
                                         QStringLiteral("Save project under a new filename"), file);
    for (QPushButton* b : {save, saveAs}) {
        b->setMinimumWidth(112);
        fileLine->addWidget(b);
    }
    fileLine->addStretch(1);
    FormUi::SectionBody(file)->addLayout(fileLine);
    right->addWidget(file);
    // The step only forwards these clicks; whoever connects to the signals does the saving.
    connect(save, &QPushButton::clicked, this, &ReportStep::saveRequested);
    connect(saveAs, &QPushButton::clicked, this, &ReportStep::saveAsRequested);
    return page;
}

// Fills ReportChartChecks from the G1..G6 boxes under root and returns what FindControlArray
// reports. ShowReportOptions dereferences every entry, so it needs this to have found all six.
bool ReportStep::InitializeControlArrays(QWidget* root) {
    return FindControlArray(root, ReportChartChecks, "G%d", std::array<int, 6>{1, 2, 3, 4, 5, 6});
}

void ReportStep::SetProgramSetupAvailable(bool available) {
    // editReportButton_ exists only after BuildPage.
    editReportButton_->setEnabled(available);
}

void ReportStep::SaveReportOptions() {
    // RunReportOutput depends on this store, since the report windows load the options from
    // session_.Regist again.
    reportOptions_.Save(session_.Regist);
}

void ReportStep::LoadReportOptions() {
    reportOptions_.Load(session_.Regist);
    ShowReportOptions();
}

// Mirrors reportOptions_ onto the controls. The section boxes and charts keep showing their checks
// but accept input only while SectionsEnabled() holds.
void ReportStep::ShowReportOptions() {
    const ReportOptions& o = reportOptions_;
    pageR1_->setChecked(o.Page_R1());
    pageR2_->setChecked(o.Page_R2());
    pageR2b_->setChecked(o.Page_R2b());
    pageR2c_->setChecked(o.Page_R2c());
    for (int g = 1; g <= kReportGraphs; ++g) ReportChartChecks[size_t(g - 1)]->setChecked(o.Graph(g));
    const bool sections = o.SectionsEnabled();
    pageR2b_->setEnabled(sections);
    pageR2c_->setEnabled(sections);
    for (QCheckBox* box : ReportChartChecks) box->setEnabled(sections);
}

// Applies one click to the model and then redraws everything. If the model refuses a change, the
// clicked box reverts to the model's value. Rules that link options also show up at once.
void ReportStep::ReportOptionClicked(QAbstractButton* box) {
    ReportOptions& o = reportOptions_;
    if (box == pageR1_) o.ChoosePage_R1();
    if (box == pageR2_) o.ChoosePage_R2();
    if (box == pageR2b_) o.SetPage_R2b(pageR2b_->isChecked(), session_.Messages());
    if (box == pageR2c_) o.SetPage_R2c(pageR2c_->isChecked(), session_.Messages());
    for (int g = 1; g <= kReportGraphs; ++g)
        if (box == ReportChartChecks[size_t(g - 1)]) o.SetGraph(g, box->isChecked());
    ShowReportOptions();
}

// mode is one of the Output values. The options are stored first so that the report reads what the
// page shows.
void ReportStep::RunReportOutput(int mode) {
    // The report windows read the options where the form keeps them between runs.
    SaveReportOptions();
    // The report shows the wait labels itself, only while it prepares, so none stays behind a box.
    switch (mode) {
    case outPreview:
        // The top-level window is passed because the wait labels are found by name beneath that
        // parent.
        PreviewReport(session_, page_->window());
        break;
    case outPrint:
        PrintReport(session_, page_->window());
        break;
    case outExport:
        ExportReport(session_, page_->window(), exportSelection_->currentIndex());
        break;
    case outEmail:
        EmailReport(session_, page_->window());
        break;
    // An unknown mode neither opens a window nor reports anything.
    default:
        break;
    }
}
