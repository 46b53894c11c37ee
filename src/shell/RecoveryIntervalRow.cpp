#include "shell/RecoveryIntervalRow.h"

#include "settings/RecoverySettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

RecoveryIntervalRow::RecoveryIntervalRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RecoveryIntervalRow"));
    const QString hint = QStringLiteral(
        "While a project has unsaved changes, a recovery copy is written a few seconds after you stop "
        "typing and at least this often; it is offered at the next start if the program does not close "
        "normally");
    auto* caption = new QLabel(QStringLiteral("&Recovery copy at least every:"), this);
    caption->setObjectName(QStringLiteral("RecoveryIntervalCaption"));
    seconds_ = new QSpinBox(this);
    seconds_->setObjectName(QStringLiteral("RecoveryInterval"));
    seconds_->setRange(Recovery::kMinIntervalSeconds, Recovery::kMaxIntervalSeconds);
    seconds_->setSuffix(QStringLiteral(" seconds"));
    seconds_->setValue(Recovery::kDefaultIntervalSeconds);
    seconds_->setToolTip(hint);
    seconds_->setAccessibleName(QStringLiteral("Recovery copy at least every (seconds)"));
    seconds_->setAccessibleDescription(hint);
    // The spin box's own edit is what takes the focus; it is announced the same way.
    if (auto* edit = seconds_->findChild<QLineEdit*>()) {
        edit->setAccessibleName(seconds_->accessibleName());
        edit->setAccessibleDescription(hint);
    }
    caption->setBuddy(seconds_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(seconds_);
    layout->addStretch();
}

void RecoveryIntervalRow::Load(const SettingsRegistry& registry) {
    shown_ = Recovery::ReadIntervalSeconds(registry);
    seconds_->setValue(shown_);
}

void RecoveryIntervalRow::Store(SettingsRegistry& registry) {
    // A value typed but not yet confirmed with Enter counts too.
    seconds_->interpretText();
    if (seconds_->value() != shown_) Recovery::WriteIntervalSeconds(registry, seconds_->value());
    shown_ = seconds_->value();
}
