#include "editing/EmailReportDialog.h"

#include "editing/FormWidgets.h"
#include "report/ReportRun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kFieldWidth = 360;
constexpr int kMessageHeight = 140;

ReportDialogRunner& CurrentRunner() {
    static ReportDialogRunner runner;
    return runner;
}

QLabel* Caption(const QString& name, const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

} // namespace

int RunReportDialog(QDialog& dialog) {
    const ReportDialogRunner& runner = CurrentRunner();
    return runner ? runner(dialog) : dialog.exec();
}

ReportDialogRunnerScope::ReportDialogRunnerScope(ReportDialogRunner runner)
    : previous_(std::exchange(CurrentRunner(), std::move(runner))) {}

ReportDialogRunnerScope::~ReportDialogRunnerScope() {
    CurrentRunner() = std::move(previous_);
}

EmailReportDialog::EmailReportDialog(ReportRunner& run, QWidget* parent) : QDialog(parent), run_(run) {
    setObjectName(QStringLiteral("TEmailReport"));
    setWindowTitle(QStringLiteral("E-mail Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    addr_ = new QLineEdit(this);
    addr_->setObjectName(QStringLiteral("Addr"));
    addr_->setMinimumWidth(kFieldWidth);
    subject_ = new QLineEdit(this);
    subject_->setObjectName(QStringLiteral("SUBJECT"));
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setFixedHeight(kMessageHeight);
    mailStat_ = new QLabel(this);
    mailStat_->setObjectName(QStringLiteral("MAILSTAT"));
    QPalette blue = mailStat_->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    mailStat_->setPalette(blue);

    auto* fields = new QGridLayout;
    fields->addWidget(Caption(QStringLiteral("lblTo"), QStringLiteral("To:"), addr_, this), 0, 0);
    fields->addWidget(addr_, 0, 1);
    fields->addWidget(Caption(QStringLiteral("lblSubject"), QStringLiteral("Subject:"), subject_, this), 1,
                      0);
    fields->addWidget(subject_, 1, 1);
    fields->addWidget(Caption(QStringLiteral("lblMessage"), QStringLiteral("Message:"), memo1_, this), 2, 0);
    fields->addWidget(memo1_, 2, 1);
    fields->addWidget(Caption(QStringLiteral("lblStatus"), QStringLiteral("Status:"), mailStat_, this), 3, 0);
    fields->addWidget(mailStat_, 3, 1);

    createMail_ = new QPushButton(QStringLiteral("Create &E-Mail"), this);
    createMail_->setObjectName(QStringLiteral("CreateMail"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(createMail_, &QPushButton::clicked, this, &EmailReportDialog::CreateMailClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(createMail_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

void EmailReportDialog::setVisible(bool visible) {
    // Centred on the window that opened it, before it appears.
    if (visible && parentWidget()) {
        ensurePolished();
        layout()->activate();
        QRect frame(QPoint(), size());
        frame.moveCenter(parentWidget()->window()->geometry().center());
        setGeometry(frame); // move() would place the window frame, not the dialog
    }
    QDialog::setVisible(visible);
}

void EmailReportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) mailStat_->clear();
}

void EmailReportDialog::SetStatus(const QString& text) {
    mailStat_->setText(text);
    // The attachment and the mail program keep the event loop busy: show the text now.
    mailStat_->repaint();
}

void EmailReportDialog::CreateMailClick() {
    createMail_->setEnabled(false);
    // Errors end in the warning inside CreateMail; the dialog closes either way.
    run_.CreateMail(addr_->text(), subject_->text(), memo1_->toPlainText(),
                    [this](const QString& text) { SetStatus(text); });
    createMail_->setEnabled(true);
    accept();
}
