#pragma once

// The project overview of Step 3 (pnlStp3_ProjMgmt): how many systems the project has, and the
// data of the system the results fill last showed. The systems tree (tvwSystems) joins it here.

#include <QObject>

class QLabel;
class QWidget;
class Session;

class ProjectOverview : public QObject {
    Q_OBJECT

public:
    explicit ProjectOverview(Session& session, QObject* parent = nullptr);

    QWidget* BuildPanel(QWidget* parent);
    void Update_System_Counter();

private:
    Session& session_;
    QLabel* systemCounterLabel_ = nullptr;
};
