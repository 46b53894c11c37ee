#include "editing/DetailedFiguresPanel.h"

#include "editing/FormWidgets.h"
#include "results/DetailedResults.h"
#include "settings/Session.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

DetailedFiguresPanel::DetailedFiguresPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlStp4_Detailed"));
    // The figures scroll in a few lines' height, so that the window keeps nearly its size; the
    // summary line goes where the page has room for it (SummaryLabel).
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    summary_ = FormUi::Label(QStringLiteral("DetailedSummary"), QString(), nullptr, "value");
    summary_->hide();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("DetailedFigures"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(36);
    scroll->setMaximumHeight(120);
    auto* figures = new QWidget(scroll);
    grid_ = new QGridLayout(figures);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(2);
    scroll->setWidget(figures);
    scroll->viewport()->setAutoFillBackground(false);
    figures->setAutoFillBackground(false);
    outer->addWidget(scroll);
    hide();
}

QLabel* DetailedFiguresPanel::Cell(int row, int column, const QString& name) {
    if (QLayoutItem* item = grid_->itemAtPosition(row, column))
        if (auto* label = qobject_cast<QLabel*>(item->widget())) return label;
    QLabel* label = FormUi::Label(name, QString(), grid_->parentWidget(), column == 0 ? "caption" : "value");
    if (column > 0) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(label, row, column);
    return label;
}

void DetailedFiguresPanel::Show(Session& session, int k) {
    if (k <= 0 || !session.Settings.Detailed.Enabled) {
        hide();
        summary_->hide();
        return;
    }
    // One line per figure: the system (all its units), then the project, standard beside detailed.
    const QStringList headings = {QString(), QStringLiteral("System: Standard"), QStringLiteral("Detailed"),
                                  QStringLiteral("Project: Standard"), QStringLiteral("Detailed")};
    for (int column = 0; column < int(headings.size()); ++column)
        Cell(0, column, QStringLiteral("DetailedHeading%1").arg(column))->setText(headings[column]);
    const std::vector<DetailedFigure> system = DetailedSystemFigures(session, k);
    const std::vector<DetailedFigure> project = DetailedProjectFigures(session);
    const auto put = [this](int row, int column, const QString& name, const QString& what,
                            const QString& text) {
        QLabel* label = Cell(row, column, name);
        label->setText(text);
        label->setAccessibleName(QStringLiteral("%1: %2").arg(what, text));
    };
    int row = 1;
    for (const DetailedFigure& f : system) {
        const QString key = QString(f.Caption).remove(QLatin1Char(' '));
        const QString caption = f.Caption.toLower();
        Cell(row, 0, QStringLiteral("DetailedCaption_") + key)->setText(f.Caption + QLatin1Char(':'));
        put(row, 1, QStringLiteral("Standard_System") + key, QStringLiteral("Standard ") + caption,
            f.Standard);
        put(row, 2, QStringLiteral("Detailed_System") + key, QStringLiteral("Detailed ") + caption,
            f.Detailed);
        for (const DetailedFigure& p : project) {
            if (p.Caption != f.Caption) continue;
            put(row, 3, QStringLiteral("Standard_Project") + key,
                QStringLiteral("Project standard ") + caption, p.Standard);
            put(row, 4, QStringLiteral("Detailed_Project") + key,
                QStringLiteral("Project detailed ") + caption, p.Detailed);
        }
        ++row;
    }
    summary_->setText(DetailedSummaryLine(session));
    summary_->setAccessibleName(summary_->text());
    summary_->show();
    show();
}
