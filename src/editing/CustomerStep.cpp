// Step 1: the project name and the customer for whom the estimate is made.
#include "editing/CustomerStep.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "files/ProjectFileOpen.h"
#include "report/ReportContent.h"
#include "settings/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum class Keys { Text, Digits, Phone };

void Filter(QLineEdit* edit, Keys keys) {
    switch (keys) {
    case Keys::Text:
        InstallFileTextFilter(edit, TextRefusedKeys());
        break;
    case Keys::Digits:
        InstallKeyFilter(edit, KeyFilter::Mode::AllowOnly, DigitKeys());
        break;
    case Keys::Phone:
        InstallKeyFilter(edit, KeyFilter::Mode::AllowOnly, PhoneKeys());
        break;
    }
}

} // namespace

CustomerStep::CustomerStep(Session& session, QObject* parent) : QObject(parent), session_(session) {}

QWidget* CustomerStep::BuildPage(QWidget* parent) {
    QWidget* page = FormUi::Panel(QStringLiteral("Step1"), parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    lblStp1_Titl_ =
        FormUi::Heading(QStringLiteral("lblStp1_Titl"), QStringLiteral("Customer Information"), page);
    layout->addWidget(lblStp1_Titl_);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);
    layout->addLayout(columns);

    // The fields sit directly on Panel12, so that Clear reaches every one of them.
    QFrame* section =
        FormUi::Section(QStringLiteral("grpStp1_Cust"), QStringLiteral("Project and Customer"), page);
    panel12_ = FormUi::Panel(QStringLiteral("Panel12"), section);
    FormUi::SectionBody(section)->addWidget(panel12_);
    columns->addWidget(section, 3, Qt::AlignTop);

    auto* grid = new QGridLayout(panel12_);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(9);
    grid->setColumnStretch(1, 1);
    ProjectDataModel& d = session_.ProjectData;
    auto field = [&](const QString& name, int maxLength, Keys keys, QString* model) {
        auto* edit = new QLineEdit(panel12_);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        Filter(edit, keys);
        customerFields_.push_back({edit, model});
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit](const QString& text) { CustomerFieldChanged(edit, text); });
        return edit;
    };
    auto row = [&](int r, const QString& caption, QLayout* content, QLabel* captionLabel = nullptr) {
        QLabel* label = captionLabel ? captionLabel : FormUi::Caption(QString(), caption, panel12_);
        grid->addWidget(label, r, 0);
        grid->addLayout(content, r, 1);
    };
    auto single = [&](QLineEdit* edit, int width) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        if (width > 0) {
            edit->setFixedWidth(width);
            line->addWidget(edit);
            line->addStretch(1);
        } else {
            line->addWidget(edit, 1);
        }
        return line;
    };

    projectName_ = field(QStringLiteral("ProjectName"), 45, Keys::Text, &d.ProjectName);
    row(0, QStringLiteral("Project:"), single(projectName_, 0));
    row(1, QStringLiteral("Contact:"),
        single(field(QStringLiteral("ContactFor"), 45, Keys::Text, &d.Contact), 0));
    row(2, QStringLiteral("Title:"),
        single(field(QStringLiteral("TitleFor"), 25, Keys::Text, &d.Title), 240));
    row(3, QStringLiteral("Company:"),
        single(field(QStringLiteral("CompanyFor"), 45, Keys::Text, &d.Company), 0));
    row(4, QStringLiteral("Address:"),
        single(field(QStringLiteral("AddressFor"), 45, Keys::Text, &d.Address), 0));
    {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(field(QStringLiteral("CityFor"), 45, Keys::Text, &d.City), 1);
        line->addWidget(FormUi::Label(QString(), QStringLiteral(","), panel12_));
        QLineEdit* state = field(QStringLiteral("StateFor"), 2, Keys::Text, &d.StateCode);
        state->setAccessibleName(QStringLiteral("State"));
        state->setFixedWidth(44);
        line->addWidget(state);
        line->addSpacing(10);
        line->addWidget(FormUi::Caption(QString(), QStringLiteral("Zip:"), panel12_));
        QLineEdit* zip = field(QStringLiteral("ZipFor"), 5, Keys::Digits, &d.Zip);
        zip->setFixedWidth(70);
        line->addWidget(zip);
        row(5, QString(), line,
            FormUi::Caption(QStringLiteral("lblStp1_CityStatZip"), QStringLiteral("City, State:"), panel12_));
    }
    row(6, QStringLiteral("Country:"),
        single(field(QStringLiteral("CountryFor"), 45, Keys::Text, &d.Country), 0));
    {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        line->addWidget(FormUi::Label(QString(), QStringLiteral("("), panel12_));
        QLineEdit* area = field(QStringLiteral("AreaCodeFor"), 3, Keys::Digits, &d.TelArea);
        area->setFixedWidth(48);
        area->setAccessibleName(QStringLiteral("Telephone area code"));
        line->addWidget(area);
        line->addWidget(FormUi::Label(QString(), QStringLiteral(")"), panel12_));
        QLineEdit* tel = field(QStringLiteral("TelFor"), 25, Keys::Phone, &d.TelNumber);
        tel->setFixedWidth(200);
        tel->setAccessibleName(QStringLiteral("Telephone number"));
        line->addWidget(tel);
        line->addStretch(1);
        row(7, QStringLiteral("Telephone:"), line);
    }
    row(8, QStringLiteral("Fax:"),
        single(field(QStringLiteral("FaxFor"), 25, Keys::Phone, &d.FaxNumber), 200));
    row(9, QStringLiteral("E-mail:"), single(field(QStringLiteral("EmailFor"), 45, Keys::Text, &d.Email), 0));

    // The right-hand column: what the fields are for, and the buttons.
    QFrame* info = FormUi::Section(QStringLiteral("grpStp1_Info"), QStringLiteral("Report"), page);
    QVBoxLayout* infoLayout = FormUi::SectionBody(info);
    infoLayout->addWidget(
        FormUi::Note(QStringLiteral("Please enter customer information on the left hand side of "
                                    "this screen. This information will be displayed together "
                                    "with the estimation results on the final report."),
                     info));
    infoLayout->addSpacing(8);
    bitBtn10_ = FormUi::Button(QStringLiteral("BitBtn10"), QStringLiteral("Edit contact information"),
                               QStringLiteral("Edit \"Prepared by\" information"), info);
    bitBtn10_->setEnabled(false);
    QPushButton* clear = FormUi::Button(QStringLiteral("ClearInfo"), QStringLiteral("Clear"),
                                        QStringLiteral("Clear project and customer information"), info);
    infoLayout->addWidget(bitBtn10_);
    infoLayout->addWidget(clear);
    columns->addWidget(info, 2, Qt::AlignTop);
    layout->addStretch(1);

    prepForMemo_ = new QPlainTextEdit(page);
    prepForMemo_->setObjectName(QStringLiteral("PrepForMemo"));
    prepForMemo_->setReadOnly(true);
    prepForMemo_->hide();

    connect(bitBtn10_, &QPushButton::clicked, this,
            [this] { emit programSetupRequested(QStringLiteral("Report Layout")); });
    connect(clear, &QPushButton::clicked, this, &CustomerStep::ClearInfoClick);
    return page;
}

void CustomerStep::SetTitle(const QString& title) {
    lblStp1_Titl_->setText(title);
}

void CustomerStep::SetProgramSetupAvailable(bool available) {
    bitBtn10_->setEnabled(available);
}

void CustomerStep::FocusProjectName() {
    projectName_->setFocus();
}

void CustomerStep::CustomerFieldChanged(QLineEdit* edit, const QString& text) {
    for (auto& [field, model] : customerFields_) {
        if (field != edit) continue;
        if (*model == text) return;
        *model = text;
        session_.ProjectModified = true;
        if (edit == projectName_) emit projectNameChanged();
        return;
    }
}

QString CustomerStep::ProjectName() const {
    return projectName_->text();
}

void CustomerStep::ClearInfoClick() {
    ClearPanelEdits(panel12_, QString());
}

QStringList CustomerStep::PreparedForLines() const {
    const QString text = prepForMemo_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void CustomerStep::BuildPreparedFor() {
    prepForMemo_->setPlainText(::BuildPreparedFor(session_.ProjectData).join(QLatin1Char('\n')));
}

void CustomerStep::LoadCustomerInfo() {
    ::LoadCustomerInfo(session_);
    // The fields show what the project data now holds; being equal to it, they change nothing more.
    for (const auto& [field, model] : customerFields_) field->setText(*model);
}
