#pragma once

// What the energy report prints: one record per system in the systems tree's order, each with the
// values of the data source ArrayDS, and the texts, pictures and visibility of the report's named
// objects while that record is loaded. Every figure is a text of the results model, so the report
// carries exactly what the results page shows.

#include "report/ReportOptions.h"
#include "results/ChartData.h"
#include "results/ResultsModel.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class Session;
struct LifeCycleResults;
struct ProjectDataModel;

// The customer's address block: contact, title, company, address and the town line, each only when
// filled; the town line "City, ST 12345" appears whenever the city is filled.
QStringList BuildPreparedFor(const ProjectDataModel& data);

// The name part of the project file without its extension, or "Korvale Energy Project".
QString Report_Base_Name(const Session& session);

// The yearly operating hours of system k as the report counts them (8,736 counts as 8,760).
int ReportYearlyHours(const Session& session, int k);

// Values looked up by name without regard to letter case; an unknown name gives an empty text.
class NamedTexts {
public:
    void Set(const QString& name, const QString& text) { texts_[name.toLower()] = text; }
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const { return texts_.count(name.toLower()) != 0; }
    const std::map<QString, QString>& All() const { return texts_; }

private:
    std::map<QString, QString> texts_;
};

// One record: system k after its results were filled.
struct ReportRecord {
    int System = 0;
    bool Calculated = false;     // false: the system could not be calculated and shows "N/A"
    ResultsModel Results;        // the results page's labels for this system
    SystemCharts Charts;         // graphs 1..6 of this system
    NamedTexts Variables;        // ArrayDS
    NamedTexts TextBoxes;        // the named text boxes of the template
    QColor SystemPaybackColour;  // of Field_SimplePaybackTime
    QColor ProjectPaybackColour; // of Summary_Page_Simple_Payback_Label

    QString Variable(const QString& name) const { return Variables.Value(name); }
    QString TextBox(const QString& name) const { return TextBoxes.Value(name); }
};

// A named picture of the template.
struct ReportPicture {
    enum class Kind { None, File, SystemGraph, ProjectPayback };
    Kind Source = Kind::None;
    QString FileName; // Kind::File: the picture file
    int Graph = 0;    // Kind::SystemGraph: graph number 1..6
};

// The records of one report run. A record is computed the first time it is asked for and kept,
// so every page of a record, and a second pass over the pages, reuses it.
class ReportSource {
public:
    // Rebuilds the display order and brings the project's utility values into every system, so
    // the project totals are the same on every page.
    ReportSource(Session& session, const ReportOptions& options, const QDate& date = QDate::currentDate());
    ~ReportSource();
    ReportSource(const ReportSource&) = delete;
    ReportSource& operator=(const ReportSource&) = delete;

    Session& Owner() const { return session_; }
    const ReportOptions& Options() const { return options_; }
    QDate Date() const { return date_; }
    int RecordCount() const { return int(order_.size()); }
    int SystemOfRecord(int record) const; // record 0..RecordCount()-1; 0 outside

    // The record (0..RecordCount()-1), its system calculated and its texts read on first use.
    const ReportRecord& Load_Report_System(int record);
    const ChartData& ProjectPayback();
    // The life-cycle figures and chart of the "Life-Cycle Economics" page (LifeCyclePage.cpp).
    const LifeCycleResults& LifeCycle();
    const ChartData& LifeCycleChart();

    // A named picture of the template; the same for every record.
    ReportPicture Picture(const QString& name) const;
    // The visibility rules of the named objects; any other object is visible.
    bool ObjectVisible(const QString& name) const;
    // The date as the report prints it.
    QString DateText() const;

private:
    void Fill(int record, ReportRecord& out);

    Session& session_;
    ReportOptions options_;
    QDate date_;
    std::vector<int> order_;
    std::vector<std::unique_ptr<ReportRecord>> records_;
    std::optional<ChartData> projectPayback_;
    std::shared_ptr<LifeCycleResults> lifeCycle_;
    std::optional<ChartData> lifeCycleChart_;
};
