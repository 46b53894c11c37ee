#include "shell/ProxyDialog.h"

#include "editing/FormWidgets.h"
#include "settings/Session.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Every TCP port a proxy can listen on.
constexpr int kMaxPort = 65535;

QLineEdit* Edit(const QString& name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

ProxyDialog::ProxyDialog(Session& session, Updates::ISecretStore* secrets, QWidget* parent)
    : QDialog(parent), session_(session),
      store_(std::make_unique<Updates::ProxySettingsStore>(session.Regist, secrets)) {
    setObjectName(QStringLiteral("TProxyForm"));
    setWindowTitle(QStringLiteral("Automatic Update: Proxy Server Configuration"));
    // A fixed dialog with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    useProxy_ = new QCheckBox(QStringLiteral("Use Proxy Server"), this);
    useProxy_->setObjectName(QStringLiteral("UseProxy"));
    address_ = Edit(QStringLiteral("ProxyAddress"), 60, this);
    port_ = Edit(QStringLiteral("ProxyPortNumber"), 5, this);
    port_->setText(QStringLiteral("8100"));
    // Pasted text obeys the same rule as typed keys.
    port_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), port_));
    port_->installEventFilter(this);
    user_ = Edit(QStringLiteral("ProxyUsername"), 60, this);
    password_ = Edit(QStringLiteral("ProxyPassword"), 60, this);
    password_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    auto row = [&](const QString& caption, QLineEdit* edit) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        edit->setAccessibleName(caption.chopped(1));
        form->addRow(label, edit);
    };
    row(QStringLiteral("Address:"), address_);
    row(QStringLiteral("Port:"), port_);
    row(QStringLiteral("User name:"), user_);
    row(QStringLiteral("Password:"), password_);

    QPushButton* ok = FormUi::Button(QStringLiteral("CtrlOK"), QStringLiteral("&Accept"), QString(), this);
    QPushButton* cancel =
        FormUi::Button(QStringLiteral("Cancel"), QStringLiteral("&Cancel"), QString(), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ProxyDialog::CtrlOKClick);
    connect(cancel, &QPushButton::clicked, this, &ProxyDialog::CancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(useProxy_);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(497, 224);
    FormUi::NameControls(this);
}

ProxyDialog::~ProxyDialog() = default;

int ProxyDialog::ShowModal() {
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    return runDialog_ ? runDialog_(*this) : exec();
}

void ProxyDialog::Load_Proxy_settings() {
    const Updates::ProxySettings s = store_->Load(true);
    useProxy_->setChecked(s.Use);
    address_->setText(s.Address);
    port_->setText(QString::number(s.Port));
    user_->setText(s.User);
    password_->setText(s.Password);
    if (!store_->Notice().isEmpty()) session_.Messages().Show(MessageKind::Warning, store_->Notice());
    Transfer_Settings();
}

Updates::ProxySettings ProxyDialog::FromControls() const {
    Updates::ProxySettings s;
    s.Use = useProxy_->isChecked();
    s.Address = address_->text().trimmed();
    s.Port = PortOf(port_->text());
    s.User = user_->text();
    s.Password = password_->text();
    return s;
}

void ProxyDialog::Save_Proxy_settings() {
    if (!store_->Save(FromControls())) session_.Messages().Show(MessageKind::Warning, store_->Notice());
    if (ISettingsStore* store = session_.Regist.Store()) store->Flush();
    Transfer_Settings();
}

void ProxyDialog::Transfer_Settings() {
    Updates::ProxySettings s = FromControls();
    if (!s.Use) s = Updates::ProxySettings{}; // the system's configuration: no server, port 8080, no user
    transferred_ = Updates::TransferProxy(s);
    if (target_) target_(transferred_);
}

void ProxyDialog::CtrlOKClick() {
    // The port rule holds on Accept too, so the stored number is the one shown.
    ProxyPortNumberExit();
    Save_Proxy_settings();
    accept();
}

void ProxyDialog::CancelClick() {
    reject();
}

bool ProxyDialog::ProxyPortNumberKeyPress(const QString& typed) {
    // Editing and navigation keys (Backspace, Delete, Tab, Ctrl+A, ...) carry control characters or
    // none: they work as in any edit; only printable characters are filtered.
    for (const QChar c : typed)
        if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
    return true;
}

int ProxyDialog::PortOf(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return 0;
    const qlonglong n = t.toLongLong();
    return n < kMaxPort + 1 ? int(n) : kMaxPort;
}

void ProxyDialog::ProxyPortNumberExit() {
    port_->setText(QString::number(PortOf(port_->text())));
}

bool ProxyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == port_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!command && !ProxyPortNumberKeyPress(key->text())) return true;
        } else if (event->type() == QEvent::FocusOut) {
            ProxyPortNumberExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}
