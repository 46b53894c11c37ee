#include "shell/AboutBox.h"

#include "editing/FormWidgets.h"
#include "shell/LinkLabel.h"
#include "shell/Pictures.h"
#include "shell/ShellTexts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kWidth = 513;
constexpr int kHeight = 340;
constexpr int kBandTop = 44;
constexpr int kBandHeight = 196;
} // namespace

AboutBox::AboutBox(Session& session, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About ") + Shell::ProgramTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);

    auto* version = new QLabel(QStringLiteral("Version ") + Shell::ProgramVersion(), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setGeometry(16, 12, 200, 22);

    auto* url = new LinkLabel(session, Shell::WebCaption(), this);
    url->setObjectName(QStringLiteral("URL"));
    url->URL = Shell::WebAddress();
    url->setToolTip(QStringLiteral("Click here to visit our website"));
    url->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    url->setGeometry(kWidth - 216, 12, 200, 22);

    auto* text =
        new QLabel(QStringLiteral("Estimates what an adjustable-speed drive saves on fans, pumps and "
                                  "cooling towers compared with their present flow control."),
                   this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #333333;"));
    text->setGeometry(16, kBandTop + kBandHeight + 12, kWidth - 32, 40);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    close->setGeometry(kWidth - 112, kHeight - 44, 96, 30);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

void AboutBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    PaintBrandBand(p, QRectF(0, kBandTop, kWidth, kBandHeight));
}
