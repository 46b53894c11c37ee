#include "shell/InterimProjectForm.h"

#include "settings/VarG5.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int kFieldLength = 45;
}

TInterimProjectForm::TInterimProjectForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("InterimProjectForm"));
    setWindowTitle(QStringLiteral("Vantoro"));

    auto* heading = new QLabel(QStringLiteral("Project and Customer Information"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    projectType_ = new QLabel(this);
    projectType_->setObjectName(QStringLiteral("ProjectTypeLabel"));
    systemCounter_ = new QLabel(this);
    systemCounter_->setObjectName(QStringLiteral("SystemCounterLabel"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Project:"),
                 AddField(QStringLiteral("ProjectName"), &session_.ProjectData.ProjectName));
    form->addRow(QStringLiteral("Contact:"),
                 AddField(QStringLiteral("ContactFor"), &session_.ProjectData.Contact));
    form->addRow(QStringLiteral("Company:"),
                 AddField(QStringLiteral("CompanyFor"), &session_.ProjectData.Company));
    form->addRow(QStringLiteral("E-mail:"),
                 AddField(QStringLiteral("EmailFor"), &session_.ProjectData.Email));
    form->addRow(QStringLiteral("Project type:"), projectType_);
    form->addRow(QStringLiteral("Systems:"), systemCounter_);

    auto* note = new QLabel(QStringLiteral("Utility data, systems, results and the report are entered in the "
                                           "project steps, which are not part of this version."),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #555555;"));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(520, 330);
}

QLineEdit* TInterimProjectForm::AddField(const QString& name, QString* value) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(kFieldLength);
    // "=", "[" and "]" would break the sections of a project file.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^=\\[\\]]*")), edit));
    fields_.push_back({edit, value});
    connect(edit, &QLineEdit::textChanged, this, [this, value, name](const QString& text) {
        if (loading_ || *value == text) return;
        *value = text;
        session_.ProjectModified = true;
        if (name == QStringLiteral("ProjectName") && OnProjectNameChanged) OnProjectNameChanged();
    });
    return edit;
}

void TInterimProjectForm::ShowFields() {
    loading_ = true;
    for (const Field& f : fields_) f.edit->setText(*f.value);
    loading_ = false;
    QString type = QStringLiteral("Not defined");
    if (session_.ProjectType == 0) {
        static const char* const kApplications[] = {"Fan", "Pump", "Cooling Tower"};
        const int app = session_.NewProjectApplication;
        type = QStringLiteral("Single system project");
        if (app >= 0 && app <= 2)
            type += QStringLiteral(" (%1)").arg(QString::fromLatin1(kApplications[app]));
    } else if (session_.ProjectType == 1) {
        type = QStringLiteral("Multi-system project");
    }
    projectType_->setText(type);
    Update_System_Counter();
}

void TInterimProjectForm::ClearInfoClick() {
    TProjectData& d = session_.ProjectData;
    for (QString* field :
         {&d.ProjectName, &d.Contact, &d.Company, &d.Title, &d.Address, &d.City, &d.StateCode, &d.Zip,
          &d.Country, &d.TelArea, &d.TelNumber, &d.FaxNumber, &d.Email})
        field->clear();
    ShowFields();
}

void TInterimProjectForm::LoadCustomerInfo() {
    ShowFields();
    session_.ProjectModified = false;
}

void TInterimProjectForm::Update_System_Counter() {
    systemCounter_->setText(QString::number(session_.SystemCount()));
}

void TInterimProjectForm::Transfer_Record_To_System(int k) {
    if (session_.Project.IsValidSystem(k)) session_.CurrentSystem = k;
}

void TInterimProjectForm::ShowModal() {
    if (session_.NewProjectPending) {
        session_.NewProjectPending = false;
        session_.CurrentSystem = 0;
    }
    ShowFields();
    if (RunDialog)
        RunDialog(*this);
    else
        exec();
}

QString TInterimProjectForm::ProjectName() const {
    return session_.ProjectData.ProjectName;
}
