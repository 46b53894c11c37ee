#include "shell/CompanyLogoDialog.h"

#include "editing/FormWidgets.h"
#include "report/LogoPicture.h"
#include "settings/Session.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kInvalidLogo = QStringLiteral("Invalid graphic format, company logo not loaded !");

} // namespace

CompanyLogoDialog::CompanyLogoDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TCLg"));
    setWindowTitle(QStringLiteral("Company Logo"));
    // No title-bar buttons: the person leaves with Ok or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* size = new QLabel(QStringLiteral("Maximum size 250 x 100 pixels"), this);
    size->setObjectName(QStringLiteral("lblSize"));
    lg1_ = new QLabel(this);
    lg1_->setObjectName(QStringLiteral("LG1"));
    lg1_->setAlignment(Qt::AlignCenter);
    lg1_->setFixedSize(kMaxWidth, kMaxHeight);
    lg1_->setAccessibleName(QStringLiteral("Company Logo"));

    QPushButton* ok =
        FormUi::Button(QStringLiteral("SpeedButton1"), QStringLiteral("&Ok"), QStringLiteral("Accept"), this);
    QPushButton* cancel = FormUi::Button(QStringLiteral("SpeedButton2"), QStringLiteral("&Cancel"),
                                         QStringLiteral("Press here to cancel"), this);
    QPushButton* select = FormUi::Button(QStringLiteral("SpeedButton3"), QStringLiteral("&Select File"),
                                         QStringLiteral("Select graphics file"), this);
    connect(ok, &QPushButton::clicked, this, &CompanyLogoDialog::SpeedButton1Click);
    connect(cancel, &QPushButton::clicked, this, &CompanyLogoDialog::SpeedButton2Click);
    connect(select, &QPushButton::clicked, this, &CompanyLogoDialog::SpeedButton3Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(size);
    layout->addWidget(lg1_, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

QImage CompanyLogoDialog::ReadLogo(const QString& path) {
    return ReadLogoPicture(path, QSize(kMaxWidth, kMaxHeight));
}

void CompanyLogoDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void CompanyLogoDialog::FormShow() {
    logoLoaded_ = false;
    lg1_->setVisible(true);
    setWindowTitle(QStringLiteral("Company Logo"));
    if (QFileInfo::exists(session_.Settings.LogoFileName)) {
        LoadPicture();
    } else {
        lg1_->clear();
        lg1_->setFixedHeight(0);
    }
    logoFileNameOnShow_ = session_.Settings.LogoFileName;
    logoAccepted_ = false;
}

void CompanyLogoDialog::LoadPicture() {
    const QImage image = ReadLogo(session_.Settings.LogoFileName);
    logoLoaded_ = !image.isNull();
    if (logoLoaded_) {
        lg1_->setPixmap(QPixmap::fromImage(image));
        lg1_->setFixedHeight(kMaxHeight);
    } else {
        lg1_->clear();
        session_.Messages().Show(MessageKind::Warning, kInvalidLogo);
    }
}

void CompanyLogoDialog::SpeedButton1Click() {
    logoAccepted_ = logoLoaded_;
    accept();
}

void CompanyLogoDialog::SpeedButton2Click() {
    reject();
}

void CompanyLogoDialog::reject() {
    session_.Settings.LogoFileName = logoFileNameOnShow_;
    QDialog::reject();
}

void CompanyLogoDialog::SpeedButton3Click() {
    // The current logo's folder; without one the person's documents, not the working folder.
    const QString logo = session_.Settings.LogoFileName;
    const QString folder = !logo.isEmpty() && QFileInfo(QFileInfo(logo).absolutePath()).isDir()
                               ? QFileInfo(logo).absolutePath()
                               : session_.Settings.DocumentsFolder;
    const QString chosen = session_.FileDialogs().PictureFile(QStringLiteral("Select Company Logo"), folder);
    if (chosen.isEmpty()) return;
    session_.Settings.LogoFileName = chosen;
    LoadPicture();
}
