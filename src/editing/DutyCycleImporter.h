#pragma once

// Measured data into the duty cycle of the system definition: the Import button and a file dropped
// on the duty cycle open the import dialog; its Apply is one change of the ten rows (and, on
// request, the hours per year) that marks the project modified and that Undo Import takes back.

#include <QObject>
#include <QUndoStack>

#include <functional>

class DutyCycleImportDialog;
class ParameterEditSet;
class QBoxLayout;
class QPushButton;
class QWidget;
class Session;

class DutyCycleImporter : public QObject {
    Q_OBJECT

public:
    DutyCycleImporter(Session& session, ParameterEditSet& edits, QObject* parent = nullptr);

    // The Import and Undo Import buttons, added to `line`; a file dropped on `dropTarget` is imported.
    void Attach(QBoxLayout* line, QWidget* dropTarget);

    // Opens the dialog on `path`; false, after a message naming the file, when it is no log.
    bool Import(const QString& path);
    // The static share of the system being edited, for speeds read while the detailed estimate is on.
    void SetStaticShare(std::function<double()> staticShare) { staticShare_ = std::move(staticShare); }

signals:
    // The rows changed by an import or its undo.
    void dutyCycleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<double()> staticShare_;
    void ImportClick();
    void UndoClick();
    void Apply(const DutyCycleImportDialog& dialog);

    Session& session_;
    ParameterEditSet& edits_;
    QWidget* dropTarget_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QUndoStack undo_;
};
