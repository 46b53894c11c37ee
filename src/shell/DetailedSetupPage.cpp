#include "shell/DetailedSetupPage.h"

#include "settings/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QCheckBox* Box(const QString& name, const QString& caption, const QString& hint, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setAccessibleName(caption);
    box->setAccessibleDescription(hint);
    return box;
}

} // namespace

DetailedSetupPage::DetailedSetupPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctsDetailedEstimate"));
    on_ = Box(QStringLiteral("DetailedEstimate"), QStringLiteral("Detailed estimate"),
              QStringLiteral("Show a detailed estimate beside the standard one: static head, minimum "
                             "speed, motor and drive efficiency at part load"),
              this);
    partLoad_ =
        Box(QStringLiteral("DetailedPartLoad"), QStringLiteral("Motor and drive part-load efficiency"),
            QStringLiteral("The detailed estimate lowers the motor's and the drive's efficiency at "
                           "part load (a drive curve you entered is used as it is)"),
            this);
    auto* note = new QLabel(QStringLiteral("The standard estimate is always shown; the detailed one is added "
                                           "beside it (see the help of Step 4)."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(on_);
    layout->addWidget(partLoad_);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch();
    connect(on_, &QCheckBox::toggled, this, [this] { Follow(); });
    Follow();
}

void DetailedSetupPage::Show(const SetupModel& setup) {
    on_->setChecked(setup.DetailedOn);
    partLoad_->setChecked(setup.DetailedPartLoad);
    Follow();
}

void DetailedSetupPage::Take(SetupModel& setup) const {
    setup.DetailedOn = on_->isChecked();
    setup.DetailedPartLoad = partLoad_->isChecked();
}

// The part-load choice belongs to the detailed estimate.
void DetailedSetupPage::Follow() {
    partLoad_->setEnabled(on_->isChecked());
}
