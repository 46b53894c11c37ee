#pragma once

// The dialog that turns a trend log into a duty cycle: which columns hold the time and the value,
// how to read them, what counts as off and as a gap, which ten points; the first rows as read, a
// histogram of the points and a summary. Counting runs off the window's thread, with a progress
// that can be stopped; Apply hands the result over, Cancel leaves everything as it was.

#include "measurements/DutyCycleImport.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QThread;
class Session;

class DutyCycleImportDialog : public QDialog {
    Q_OBJECT

public:
    // `preview` comes from PreviewLog of `path`; `systemPoints` are the flows of the system's rows.
    DutyCycleImportDialog(Session& session, const QString& path, const Measurements::LogPreview& preview,
                          const Measurements::DutyPoints& systemPoints, QWidget* parent);
    ~DutyCycleImportDialog() override;

    // The counted duty cycle; valid once a count has ended well (Apply is enabled then).
    const Measurements::DutyCycleResult& Result() const { return result_; }
    bool HasResult() const { return hasResult_; }
    bool Counting() const { return counting_; }
    bool StandardPoints() const;
    // How a speed in % becomes a flow in %; unset: the affinity law (flow as speed).
    void SetFlowFromSpeed(std::function<double(double)> flowFromSpeed) {
        flowFromSpeed_ = std::move(flowFromSpeed);
    }
    bool SetHoursPerYear() const;

    void done(int result) override;

signals:
    // A count ended: counted, failed or stopped.
    void countFinished();

private:
    std::function<double(double)> flowFromSpeed_;
    struct Outcome {
        bool Ok = false;
        bool Cancelled = false;
        Measurements::DutyCycleResult Result;
        Measurements::LogError Error;
    };

    void Build();
    void GuessColumns();
    void FillFirstRows();
    // Reads the controls; false with the reason when they do not make a count.
    bool ReadOptions(Measurements::DutyImportOptions& options, QString& problem) const;
    void StartCount();
    void StopCount();
    void ShowProgress(int job, double done);
    void CountDone(int job, const Outcome& outcome);
    void ShowResult();
    void ShowProblem(const QString& text);
    void UpdateControls();

    Session& session_;
    QString path_;
    Measurements::LogPreview preview_;
    Measurements::DutyPoints systemPoints_;
    Measurements::DutyCycleResult result_;
    bool hasResult_ = false;
    bool counting_ = false;
    int job_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::vector<QPointer<QThread>> threads_;

    QComboBox* timeColumn_ = nullptr;
    QComboBox* timeFormat_ = nullptr;
    QLineEdit* timePattern_ = nullptr;
    QComboBox* valueColumn_ = nullptr;
    QComboBox* valueKind_ = nullptr;
    QLineEdit* fullValue_ = nullptr;
    QLineEdit* offThreshold_ = nullptr;
    QLineEdit* gapLimit_ = nullptr;
    QRadioButton* systemPointsButton_ = nullptr;
    QRadioButton* standardPointsButton_ = nullptr;
    QCheckBox* hoursPerYear_ = nullptr;
    QTableWidget* firstRows_ = nullptr;
    QChartView* histogram_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* apply_ = nullptr;
};
