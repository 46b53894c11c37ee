#pragma once

// Step 4's detailed estimate: for the system shown and for the project, each figure under
// "Standard" and "Detailed", and the summary line. Hidden while the detailed estimate is off.

#include <QFrame>

class QGridLayout;
class QLabel;
class Session;

class DetailedFiguresPanel : public QFrame {
public:
    explicit DetailedFiguresPanel(QWidget* parent = nullptr);

    // System k's figures and the project's; k = 0, or the detailed estimate off, hides the panel.
    void Show(Session& session, int k);
    // The line "Detailed estimate: X kWh saved, Y % below the standard estimate", for the caller to
    // place; shown and hidden with the figures.
    QLabel* SummaryLabel() const { return summary_; }

private:
    QLabel* Cell(int row, int column, const QString& name);

    QGridLayout* grid_ = nullptr;
    QLabel* summary_ = nullptr;
};
