#include "shell/AutoUpdateSelectionDialog.h"

#include "editing/FormWidgets.h"
#include "settings/Session.h"
#include "shell/LinkLabel.h"
#include "shell/Pictures.h"
#include "shell/ShellTexts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* Picture(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(ShellIcon(name, 40));
    label->setFixedSize(44, 44);
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

QFrame* Panel(const QString& name, const QString& colour, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; }").arg(name, colour));
    return frame;
}

} // namespace

AutoUpdateSelectionDialog::AutoUpdateSelectionDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TAutoUpdateSelection"));
    setWindowTitle(QStringLiteral("Automatic Updates"));
    // No border icons: the person leaves with the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The white question panel.
    QFrame* top = Panel(QStringLiteral("pnlQuestion"), QStringLiteral("#ffffff"), this);
    // The title is in place before the dialog takes its size from its texts (showing it sets it again).
    auto* softwareTitle = new QLabel(Shell::ProgramTitle(), top);
    softwareTitle->setObjectName(QStringLiteral("SoftwareTitle"));
    QFont titleFont = softwareTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    softwareTitle->setFont(titleFont);
    softwareTitle->setStyleSheet(QStringLiteral("color: #0b4f8a;"));

    r1_ = new QRadioButton(QStringLiteral("Yes, I would like to enable the automatic update notification."),
                           top);
    r1_->setObjectName(QStringLiteral("R1"));
    r2_ = new QRadioButton(QStringLiteral("No, I would like to check for updates manually. (See info below)"),
                           top);
    r2_->setObjectName(QStringLiteral("R2"));
    r2_->setChecked(true);

    url_ = new LinkLabel(session, QStringLiteral("Use Proxy Server"), top);
    url_->setObjectName(QStringLiteral("Url"));
    url_->setVisible(false);
    connect(url_, &LinkLabel::clicked, this, [this] {
        if (showProxy_) showProxy_();
    });

    auto* topText = new QVBoxLayout;
    topText->setSpacing(8);
    topText->addWidget(softwareTitle);
    topText->addWidget(
        FormUi::Paragraph(QStringLiteral("This software has a built-in automatic update function that can "
                                         "automatically notify you when a new update becomes available for "
                                         "download."),
                          top));
    topText->addWidget(
        FormUi::Paragraph(QStringLiteral("Please make your selection then click on the close button."), top));
    topText->addSpacing(4);
    topText->addWidget(r1_);
    topText->addWidget(r2_);
    topText->addWidget(url_, 0, Qt::AlignLeft);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(18, 16, 18, 14);
    topLayout->setSpacing(14);
    topLayout->addWidget(Picture(QStringLiteral("update"), top), 0, Qt::AlignTop);
    topLayout->addLayout(topText, 1);

    // The light-blue information panel.
    QFrame* info = Panel(QStringLiteral("pnlInformation"), QStringLiteral("#e6f1fb"), this);
    auto* noteText = new QVBoxLayout;
    noteText->setSpacing(4);
    noteText->addWidget(FormUi::Paragraph(QStringLiteral("Important Note:"), info, true));
    noteText->addWidget(FormUi::Paragraph(
        QStringLiteral("In order for the automatic update notification to work properly you "
                       "must grant this software access to the internet when using any type "
                       "of firewall or internet security software."),
        info));
    auto* note = new QHBoxLayout;
    note->setSpacing(14);
    note->addWidget(Picture(QStringLiteral("firewall"), info), 0, Qt::AlignTop);
    note->addLayout(noteText, 1);

    auto* manualText = new QVBoxLayout;
    manualText->setSpacing(4);
    manualText->addWidget(
        FormUi::Paragraph(QStringLiteral("How to check for automatic updates manually:"), info, true));
    manualText->addWidget(FormUi::Paragraph(
        QStringLiteral("Select \"Check for updates\" located under the help menu in the main "
                       "window."),
        info));
    auto* manual = new QHBoxLayout;
    manual->setSpacing(14);
    manual->addWidget(Picture(QStringLiteral("manual"), info), 0, Qt::AlignTop);
    manual->addLayout(manualText, 1);

    auto* closeB = new QPushButton(QStringLiteral("&Close"), info);
    closeB->setObjectName(QStringLiteral("CloseB"));
    closeB->setToolTip(QStringLiteral("Close user information screen"));
    closeB->setCursor(Qt::PointingHandCursor);
    closeB->setDefault(true);
    closeB->setMinimumWidth(100);
    connect(closeB, &QPushButton::clicked, this, &AutoUpdateSelectionDialog::CloseBClick);

    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(18, 14, 18, 14);
    infoLayout->setSpacing(12);
    infoLayout->addLayout(note);
    infoLayout->addLayout(manual);
    infoLayout->addWidget(closeB, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(info);
    // Wide enough for the choices' lines, and as high as the wrapped paragraphs need at that width,
    // whatever the size of the desktop's text.
    const int width = std::max(560, layout->totalMinimumSize().width());
    setFixedWidth(width);
    setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                               : layout->totalSizeHint().height());
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

void AutoUpdateSelectionDialog::SetProxyWindow(std::function<void()> show) {
    showProxy_ = std::move(show);
    url_->setVisible(bool(showProxy_));
}

void AutoUpdateSelectionDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void AutoUpdateSelectionDialog::FormShow() {
    findChild<QLabel*>(QStringLiteral("SoftwareTitle"))->setText(Shell::ProgramTitle());
    session_.Settings.AutoUpdateCheck = false;
    // Asked only once per user.
    if (session_.Settings.FirstRun) session_.Regist.WriteProgramFlag(QStringLiteral("KRVLVNT_32_1"), false);
}

void AutoUpdateSelectionDialog::CloseBClick() {
    session_.Settings.AutoUpdateCheck = r1_->isChecked();
    accept();
}
