#include "editing/DetailedFiguresPanel.h"

#include "editing/FormWidgets.h"
#include "results/DetailedResults.h"
#include "settings/Session.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

DetailedFiguresPanel::DetailedFiguresPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlStp4_Detailed"));
    QFrame* section = FormUi::Section(QStringLiteral("pnlStp4_DetailedSection"),
                                      QStringLiteral("Standard and Detailed Estimate"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(2);
    FormUi::SectionBody(section)->addLayout(grid_);
    summary_ = FormUi::Label(QStringLiteral("DetailedSummary"), QString(), section, "value");
    summary_->setWordWrap(true);
    FormUi::SectionBody(section)->addWidget(summary_);
    hide();
}

QLabel* DetailedFiguresPanel::Cell(int row, int column, const QString& name) {
    if (QLayoutItem* item = grid_->itemAtPosition(row, column))
        if (auto* label = qobject_cast<QLabel*>(item->widget())) return label;
    QLabel* label = FormUi::Label(name, QString(), this, column == 0 ? "caption" : "value");
    if (column > 0) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(label, row, column);
    return label;
}

void DetailedFiguresPanel::Show(Session& session, int k) {
    if (k <= 0 || !session.Settings.Detailed.Enabled) {
        hide();
        return;
    }
    int row = 0;
    const auto heading = [&](const QString& caption) {
        Cell(row, 0, QStringLiteral("DetailedHeading%1").arg(row))->setText(caption);
        Cell(row, 1, QStringLiteral("DetailedHeadingStandard%1").arg(row))
            ->setText(QStringLiteral("Standard"));
        Cell(row, 2, QStringLiteral("DetailedHeadingDetailed%1").arg(row))
            ->setText(QStringLiteral("Detailed"));
        ++row;
    };
    const auto figures = [&](const char* prefix, const std::vector<DetailedFigure>& list) {
        for (const DetailedFigure& f : list) {
            const QString key = QLatin1String(prefix) + QString(f.Caption).remove(QLatin1Char(' '));
            Cell(row, 0, QStringLiteral("DetailedCaption_") + key)->setText(f.Caption + QLatin1Char(':'));
            QLabel* standard = Cell(row, 1, QStringLiteral("Standard_") + key);
            standard->setText(f.Standard);
            standard->setAccessibleName(
                QStringLiteral("Standard %1: %2").arg(f.Caption.toLower(), f.Standard));
            QLabel* detailed = Cell(row, 2, QStringLiteral("Detailed_") + key);
            detailed->setText(f.Detailed);
            detailed->setAccessibleName(
                QStringLiteral("Detailed %1: %2").arg(f.Caption.toLower(), f.Detailed));
            ++row;
        }
    };
    heading(QStringLiteral("This system (all units)"));
    figures("System", DetailedSystemFigures(session, k));
    heading(QStringLiteral("Project"));
    figures("Project", DetailedProjectFigures(session));
    summary_->setText(DetailedSummaryLine(session));
    summary_->setAccessibleName(summary_->text());
    show();
}
