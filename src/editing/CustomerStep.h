#pragma once

// Step 1 of the project form: the project name and the customer for whom the estimate is made,
// with the "Prepared for" lines the report prints.

#include <QObject>
#include <QStringList>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class Session;

class CustomerStep : public QObject {
    Q_OBJECT

public:
    explicit CustomerStep(Session& session, QObject* parent = nullptr);

    QWidget* BuildPage(QWidget* parent);

    void SetTitle(const QString& title);
    void SetProgramSetupAvailable(bool available);
    void FocusProjectName();
    QString ProjectName() const;

    // Empties the fields of the customer and project information.
    void ClearInfoClick();
    // The customer data of the file just read into the project data, then into the fields.
    void LoadCustomerInfo();
    void BuildPreparedFor();
    QStringList PreparedForLines() const;

signals:
    // Program Setup at the page with the given caption.
    void programSetupRequested(const QString& page);
    // The project name field changed what the project is called.
    void projectNameChanged();

private:
    void CustomerFieldChanged(QLineEdit* edit, const QString& text);

    Session& session_;
    QLabel* lblStp1_Titl_ = nullptr;
    QWidget* panel12_ = nullptr;
    QLineEdit* projectName_ = nullptr;
    std::vector<std::pair<QLineEdit*, QString*>> customerFields_;
    QPlainTextEdit* prepForMemo_ = nullptr;
    QPushButton* bitBtn10_ = nullptr;
};
