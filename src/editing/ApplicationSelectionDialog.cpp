#include "editing/ApplicationSelectionDialog.h"

#include "editing/FormWidgets.h"
#include "settings/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* OptionTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #0b4f8a;"));
    return label;
}

QPushButton* StartButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("&Start"), parent);
    button->setObjectName(name);
    button->setToolTip(QStringLiteral("Start Estimation"));
    button->setMinimumWidth(110);
    return button;
}

QFrame* OptionPanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: #f3f8fd; border: 1px solid #b9cfe4; "
                                        "border-radius: 4px; }")
                             .arg(name));
    return panel;
}

} // namespace

ApplicationSelectionDialog::ApplicationSelectionDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TAppSel2"));
    setWindowTitle(QStringLiteral("Vantoro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* heading = new QLabel(QStringLiteral("Select from the following project options:"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    // Single-system option.
    QFrame* single = OptionPanel(QStringLiteral("pnlSingleSystem"), this);
    auto* singleLayout = new QVBoxLayout(single);
    singleLayout->setContentsMargins(14, 12, 14, 12);
    singleLayout->setSpacing(8);
    singleLayout->addWidget(OptionTitle(QStringLiteral("Single System Project"), single));
    singleLayout->addWidget(WrappedLabel(
        QStringLiteral("Define your drive controlled fan or pump application system and estimate "
                       "your investment and energy savings."),
        single));
    singleLayout->addWidget(
        WrappedLabel(QStringLiteral("Select application then click start button."), single));
    singleLayout->addStretch(1);
    auto* appRow = new QHBoxLayout;
    auto* appLabel = new QLabel(QStringLiteral("Application:"), single);
    systemSelect_ = new QComboBox(single);
    systemSelect_->setObjectName(QStringLiteral("SystemSelect"));
    systemSelect_->setMinimumWidth(150);
    appLabel->setBuddy(systemSelect_);
    appRow->addWidget(appLabel);
    appRow->addWidget(systemSelect_, 1);
    singleLayout->addLayout(appRow);
    QPushButton* bitBtn1 = StartButton(QStringLiteral("BitBtn1"), single);
    singleLayout->addWidget(bitBtn1, 0, Qt::AlignRight);

    // Multi-system option.
    QFrame* multi = OptionPanel(QStringLiteral("pnlMultiSystem"), this);
    auto* multiLayout = new QVBoxLayout(multi);
    multiLayout->setContentsMargins(14, 12, 14, 12);
    multiLayout->setSpacing(8);
    multiLayout->addWidget(OptionTitle(QStringLiteral("Multi Drive System Project"), multi));
    multiLayout->addWidget(
        WrappedLabel(QStringLiteral("Define a project that contains multiple drive controlled fan or pump "
                                    "systems of equal or different size, and estimate your investment and "
                                    "energy savings. "),
                     multi));
    multiLayout->addWidget(
        WrappedLabel(QStringLiteral("Click start button to select project with multiple systems."), multi));
    multiLayout->addStretch(1);
    QPushButton* bitBtn2 = StartButton(QStringLiteral("BitBtn2"), multi);
    multiLayout->addWidget(bitBtn2, 0, Qt::AlignRight);

    auto* options = new QHBoxLayout;
    options->setSpacing(14);
    options->addWidget(single, 1);
    options->addWidget(multi, 1);

    auto* note = new QLabel(
        QStringLiteral("Note: The application can always be changed once a project is started."), this);
    note->setStyleSheet(QStringLiteral("color: #555555;"));

    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("HelpButton"));
    helpButton->setToolTip(QStringLiteral("Get Help!"));
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("ESCCANCEL"));
    cancelButton->setToolTip(QStringLiteral("Go Back to the main menu"));
    // Enter presses the button that has the focus; elsewhere (the application list) it starts the
    // single-system project.
    for (QPushButton* b : {bitBtn1, bitBtn2, helpButton, cancelButton}) b->setAutoDefault(true);
    bitBtn1->setDefault(true);
    // Both read "Start": a screen reader tells them apart by their names.
    bitBtn1->setAccessibleName(QStringLiteral("Start single system project"));
    bitBtn2->setAccessibleName(QStringLiteral("Start multi drive system project"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addLayout(options, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(bitBtn1, &QPushButton::clicked, this, &ApplicationSelectionDialog::BitBtn1Click);
    connect(bitBtn2, &QPushButton::clicked, this, &ApplicationSelectionDialog::BitBtn2Click);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, &ApplicationSelectionDialog::HelpButtonClick);

    FormCreate();
    setFixedSize(620, 330);
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

void ApplicationSelectionDialog::FormCreate() {
    // The items carry their AppType.
    systemSelect_->clear();
    systemSelect_->addItem(QStringLiteral("Fan"), 0);
    systemSelect_->addItem(QStringLiteral("Pump"), 1);
    systemSelect_->addItem(QStringLiteral("Cooling Tower"), 2);
}

void ApplicationSelectionDialog::FormShow() {
    systemSelect_->setCurrentIndex(systemSelect_->count() > 0 ? 0 : -1);
}

void ApplicationSelectionDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

bool ApplicationSelectionDialog::SetUpSingleSystemProject() {
    const int index = systemSelect_->currentIndex();
    session_.ProjectType = 0;
    session_.NewProjectPending = true;
    session_.NewProjectApplication = index >= 0 ? systemSelect_->itemData(index).toInt() : 0;
    return true;
}

bool ApplicationSelectionDialog::SetUpMultiSystemProject() {
    session_.ProjectType = 1;
    session_.NewProjectPending = true;
    session_.NewProjectApplication = -1;
    return true;
}

void ApplicationSelectionDialog::BitBtn1Click() {
    if (SetUpSingleSystemProject()) accept();
}

void ApplicationSelectionDialog::BitBtn2Click() {
    if (SetUpMultiSystemProject()) accept();
}

void ApplicationSelectionDialog::HelpButtonClick() {
    session_.Desktop().ShowHelpTopic(QStringLiteral("NEW_PROJECT"));
}
