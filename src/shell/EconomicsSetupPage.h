#pragma once

// Program Setup's "Economics" page: the life-cycle analysis period, rates and maintenance change,
// and the report layout's choice of the "Life-Cycle Economics" page. The page shows the values in
// force (the open project's own, else Program Setup's); Ok stores them as Program Setup's and gives
// them to the open project.

#include "settings/Session.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class EconomicsSetupPage : public QWidget {
    Q_OBJECT

public:
    EconomicsSetupPage(Session& session, QWidget* parent = nullptr);

    // The check box the dialog puts on its "Report Layout" page.
    QCheckBox* ReportPageBox() const { return reportPage_; }

    // Fills the controls; remembers what they showed.
    void Show();
    // The first edit that does not hold a value in its range, with the warning text; null when all do.
    QLineEdit* FirstBadEdit(QString& message) const;
    // Stores what differs from what was shown, and gives the values to the open project (which is then
    // modified when they differ from its own). Call only when FirstBadEdit finds nothing.
    void Store();

private:
    Economics::Settings Values() const;

    Session& session_;
    EconomicsState shown_;
    QSpinBox* period_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLineEdit* escalation_ = nullptr;
    QLineEdit* maintenance_ = nullptr;
    QRadioButton* real_ = nullptr;
    QRadioButton* nominal_ = nullptr;
    QCheckBox* reportPage_ = nullptr;
};
