#pragma once

// The recovery copy in the running program: while the project has unsaved changes it is written a few
// seconds after the person stops typing and at least every Program Setup interval; a save or a close
// without saving removes it. At start, the copies of programs that did not close normally are offered.

#include "files/RecoveryCopy.h"

#include <QObject>
#include <QString>
#include <QTimer>

class MainWindow;
class Session;

class ProjectRecovery : public QObject {
public:
    // Quiet time after the last key or click before the copy is written.
    static constexpr int kQuietMs = 3000;

    // Watches the main window's project and offers left copies when it starts; copies live in `folder`.
    ProjectRecovery(Session& session, MainWindow& main, const QString& folder = Recovery::DefaultFolder());
    ~ProjectRecovery() override;

    // Brings the copy up to date now: written while the project has unsaved changes, removed otherwise.
    void Keep();
    // The start-up question for each copy left by a program that did not close normally, the newest
    // first, until one is recovered; true when a project was recovered (and shown).
    bool OfferAtStart();

    QString CopyPath() const { return copy_.Path(); }
    QTimer& QuietTimer() { return quiet_; }
    QTimer& IntervalTimer() { return interval_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StateChanged();
    bool Recover(Recovery::LeftCopy& left);
    void ReportUnreadable(Recovery::LeftCopy& left, const QString& reason);

    Session& session_;
    MainWindow& main_;
    Recovery::OwnCopy copy_;
    QTimer quiet_;
    QTimer interval_;
    bool failureShown_ = false;
};
