// Step 5: what the energy report contains, and the four ways out: preview, print, export, e-mail.
#include "editing/ProjectForm.h"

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

enum Output : int { outEmail = 0, outExport = 1, outPrint = 2, outPreview = 3 };

constexpr int kIconSize = 32;

const char* const kGraphCaptions[] = {"Payback",        "Duty Cycle",
                                      "Power Required", "Annual Energy Usage",
                                      "CO2 Emissions",  "Annual Energy Savings"};

QToolButton* Picture(const QString& name, FormUi::Pictogram kind, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    if (!name.isEmpty()) button->setObjectName(name);
    button->setIcon(FormUi::PictogramIcon(kind, kIconSize * 2));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(hint);
    return button;
}

} // namespace

QWidget* ProjectForm::BuildStep5() {
    QWidget* page = FormUi::Panel(QStringLiteral("Step5"), this);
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
    auto* pages = new QButtonGroup(options);
    pages->addButton(pageR1_);
    pages->addButton(pageR2_);
    optionsBody->addWidget(pageR1_);
    optionsBody->addWidget(pageR2_);
    auto* sections = new QVBoxLayout;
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
    for (int g = 1; g <= kReportGraphs; ++g) {
        auto* box = new QCheckBox(QString::fromLatin1(kGraphCaptions[g - 1]), options);
        box->setObjectName(QStringLiteral("G%1").arg(g));
        charts->addWidget(box, (g - 1) % 3, (g - 1) / 3);
        connect(box, &QCheckBox::clicked, this, [this, box] { ReportOptionClicked(box); });
    }
    sections->addLayout(charts);
    optionsBody->addLayout(sections);
    optionsBody->addStretch(1);
    auto* editLine = new QHBoxLayout;
    editReportButton_ = FormUi::Button(
        QStringLiteral("EditReportButton"), QStringLiteral("&Edit Report"),
        QStringLiteral("Edit the report's layout and the \"Prepared by\" information"), options);
    editReportButton_->setEnabled(false);
    editLine->addWidget(editReportButton_);
    editLine->addStretch(1);
    optionsBody->addLayout(editLine);
    columns->addWidget(options, 1);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{pageR1_, pageR2_, pageR2b_, pageR2c_})
        connect(b, &QAbstractButton::clicked, this, [this, b] { ReportOptionClicked(b); });
    connect(editReportButton_, &QPushButton::clicked, this,
            [this] { OpenProgramSetup(QStringLiteral("Report Layout")); });

    // The outputs.
    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    columns->addLayout(right, 1);
    QFrame* outputs = FormUi::Section(QStringLiteral("pnlStp5_Outp"),
                                      QStringLiteral("Energy Savings Estimation Report"), page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(2, 1);
    FormUi::SectionBody(outputs)->addLayout(grid);
    auto wait = [&](const QString& name) {
        QLabel* label =
            FormUi::Label(name, QStringLiteral("Please wait preparing report...."), outputs, "wait");
        label->hide();
        return label;
    };
    auto output = [&](int row, QToolButton* picture, const QString& link, const QString& caption, int mode) {
        grid->addWidget(picture, row, 0);
        QPushButton* button = FormUi::LinkButton(link, caption, outputs);
        grid->addWidget(button, row, 1);
        connect(picture, &QToolButton::clicked, this, [this, mode] { RunReportOutput(mode); });
        connect(button, &QPushButton::clicked, this, [this, mode] { RunReportOutput(mode); });
    };
    output(0,
           Picture(QStringLiteral("Image3"), FormUi::Pictogram::Preview,
                   QStringLiteral("View Energy Savings Estimation Report"), outputs),
           QStringLiteral("Url"), QStringLiteral("View Energy Savings Estimation Report"), outPreview);
    waitLabel01_ = wait(QStringLiteral("WaitLabel01"));
    grid->addWidget(waitLabel01_, 0, 2);
    output(1,
           Picture(QStringLiteral("Image6"), FormUi::Pictogram::Print,
                   QStringLiteral("Print Energy Savings Estimation Report"), outputs),
           QStringLiteral("Link1"), QStringLiteral("Print Energy Savings Estimation Report"), outPrint);
    waitLabel02_ = wait(QStringLiteral("WaitLabel02"));
    grid->addWidget(waitLabel02_, 1, 2);
    output(2,
           Picture(QStringLiteral("imgStp5_Expo"), FormUi::Pictogram::Export,
                   QStringLiteral("Export Energy Savings Estimation Report"), outputs),
           QStringLiteral("Link2"), QStringLiteral("Export Energy Savings Estimation Report"), outExport);
    {
        auto* format = new QHBoxLayout;
        format->setContentsMargins(0, 0, 0, 0);
        format->addWidget(FormUi::Label(QString(), QStringLiteral("Format:"), outputs, "note"));
        exportSelection_ = new QComboBox(outputs);
        exportSelection_->setObjectName(QStringLiteral("ExportSelection"));
        for (int f = 0; f < kExportFormats; ++f)
            exportSelection_->addItem(ExportFormatCaption(ExportFormat(f)), f);
        format->addWidget(exportSelection_);
        format->addStretch(1);
        grid->addLayout(format, 3, 1, 1, 2);
    }
    output(4,
           Picture(QStringLiteral("imgStp5_Mail"), FormUi::Pictogram::Email,
                   QStringLiteral("E-mail Energy Savings Estimation Report"), outputs),
           QStringLiteral("Link3"), QStringLiteral("E-mail Energy Savings Estimation Report"), outEmail);
    waitLabel04_ = wait(QStringLiteral("WaitLabel04"));
    grid->addWidget(waitLabel04_, 4, 2);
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
    connect(save, &QPushButton::clicked, this, [this] {
        if (OnSaveProject) OnSaveProject();
    });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        if (OnSaveProjectAs) OnSaveProjectAs();
    });
    return page;
}

void ProjectForm::LoadReportOptions() {
    reportOptions_.Load(session_.Regist);
    ShowReportOptions();
}

void ProjectForm::ShowReportOptions() {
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

void ProjectForm::ReportOptionClicked(QAbstractButton* box) {
    ReportOptions& o = reportOptions_;
    if (box == pageR1_) o.ChoosePage_R1();
    if (box == pageR2_) o.ChoosePage_R2();
    if (box == pageR2b_) o.SetPage_R2b(pageR2b_->isChecked(), session_.Messages());
    if (box == pageR2c_) o.SetPage_R2c(pageR2c_->isChecked(), session_.Messages());
    for (int g = 1; g <= kReportGraphs; ++g)
        if (box == ReportChartChecks[size_t(g - 1)]) o.SetGraph(g, box->isChecked());
    ShowReportOptions();
}

void ProjectForm::RunReportOutput(int mode) {
    // The report windows read the options where the form keeps them between runs.
    reportOptions_.Save(session_.Regist);
    auto waiting = [](QLabel* label, bool shown) {
        label->setVisible(shown);
        if (shown) label->repaint();
    };
    switch (mode) {
    case outPreview:
        waiting(waitLabel01_, true);
        PreviewReport(session_, this);
        waiting(waitLabel01_, false);
        break;
    case outPrint:
        waiting(waitLabel02_, true);
        PrintReport(session_, this);
        waiting(waitLabel02_, false);
        break;
    case outExport:
        ExportReport(session_, this, exportSelection_->currentIndex());
        break;
    case outEmail:
        EmailReport(session_, this);
        break;
    default:
        break;
    }
}
