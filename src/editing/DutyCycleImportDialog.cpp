#include "editing/DutyCycleImportDialog.h"

#include "editing/FormWidgets.h"
#include "results/ChartData.h"
#include "settings/Session.h"

#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Measurements;

namespace {

// The time forms in the order of the list; the last one takes the pattern edit.
const TimeForm kTimeForms[] = {TimeForm::Auto,         TimeForm::YearMonthDay, TimeForm::DayMonthYear,
                               TimeForm::MonthDayYear, TimeForm::SerialDays,   TimeForm::UnixSeconds,
                               TimeForm::Custom};

template <class T>
T* Named(T* control, const char* name, const QString& accessibleName, const QString& hint) {
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    control->setToolTip(hint);
    control->setAccessibleDescription(hint);
    return control;
}

QString Hours(double h) {
    return QString::number(h, 'f', 1);
}

bool IsDateForm(TimeForm form) {
    return form == TimeForm::YearMonthDay || form == TimeForm::DayMonthYear || form == TimeForm::MonthDayYear;
}

} // namespace

DutyCycleImportDialog::DutyCycleImportDialog(Session& session, const QString& path, const LogPreview& preview,
                                             const DutyPoints& systemPoints, QWidget* parent)
    : QDialog(parent), session_(session), path_(path), preview_(preview), systemPoints_(systemPoints) {
    setObjectName(QStringLiteral("DutyCycleImportDialog"));
    setWindowTitle(QStringLiteral("Duty Cycle from Measured Data"));
    Build();
    GuessColumns();
    FillFirstRows();
    FormUi::NameControls(this);
    StartCount();
}

DutyCycleImportDialog::~DutyCycleImportDialog() {
    StopCount();
    for (const QPointer<QThread>& thread : threads_) {
        if (thread) thread->wait();
    }
}

void DutyCycleImportDialog::Build() {
    auto* layout = new QVBoxLayout(this);
    QLabel* file =
        FormUi::Label(QStringLiteral("lblDutyImpt_File"),
                      preview_.Workbook && !preview_.SheetName.isEmpty()
                          ? QStringLiteral("%1, sheet %2").arg(LogFileName(path_), preview_.SheetName)
                          : LogFileName(path_),
                      this, "heading");
    file->setAccessibleName(QStringLiteral("Log file"));
    layout->addWidget(file);

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* form = new QFormLayout;
    top->addLayout(form);

    timeColumn_ = Named(new QComboBox(this), "cboDutyImpt_TimeColumn", QStringLiteral("Time column"),
                        QStringLiteral("The column that holds the time of each row"));
    form->addRow(QStringLiteral("Time column:"), timeColumn_);
    timeFormat_ = Named(new QComboBox(this), "cboDutyImpt_TimeFormat", QStringLiteral("Time format"),
                        QStringLiteral("How the times are written; Automatic recognises the common forms"));
    for (TimeForm form : kTimeForms) timeFormat_->addItem(TimeFormName(form));
    form->addRow(QStringLiteral("Time format:"), timeFormat_);
    timePattern_ =
        Named(new QLineEdit(this), "edtDutyImpt_TimePattern", QStringLiteral("Time pattern"),
              QStringLiteral("A pattern such as %d-%b-%Y %H:%M (%Y year, %m month, %d day, %H hour, "
                             "%M minute, %S second, %b month name, %p AM/PM, %z UTC offset)"));
    timePattern_->setMaxLength(100);
    form->addRow(QStringLiteral("Pattern:"), timePattern_);

    valueColumn_ = Named(new QComboBox(this), "cboDutyImpt_ValueColumn", QStringLiteral("Value column"),
                         QStringLiteral("The column that holds the measured flow or speed"));
    form->addRow(QStringLiteral("Value column:"), valueColumn_);
    valueKind_ = Named(new QComboBox(this), "cboDutyImpt_ValueKind", QStringLiteral("Value holds"),
                       QStringLiteral("What the value column holds"));
    valueKind_->addItems(
        {QStringLiteral("Flow in %"), QStringLiteral("Speed in %"), QStringLiteral("Flow in any unit")});
    form->addRow(QStringLiteral("Value holds:"), valueKind_);
    fullValue_ = Named(new QLineEdit(this), "edtDutyImpt_FullValue", QStringLiteral("Value at full flow"),
                       QStringLiteral("The value that is 100 % flow, in the log's own unit"));
    fullValue_->setMaxLength(20);
    form->addRow(QStringLiteral("100 % flow is:"), fullValue_);
    offThreshold_ = Named(
        new QLineEdit(QStringLiteral("0"), this), "edtDutyImpt_OffThreshold", QStringLiteral("Off threshold"),
        QStringLiteral("A value at or below this counts as not running (0: only a stopped machine)"));
    offThreshold_->setMaxLength(20);
    form->addRow(QStringLiteral("Off at or below:"), offThreshold_);
    gapLimit_ =
        Named(new QLineEdit(this), "edtDutyImpt_GapLimit", QStringLiteral("Gap limit in minutes"),
              QStringLiteral("A longer interval between two rows counts as missing; empty: five times the "
                             "usual interval"));
    gapLimit_->setMaxLength(20);
    gapLimit_->setPlaceholderText(QStringLiteral("automatic"));
    form->addRow(QStringLiteral("Gap over (min):"), gapLimit_);

    auto* points = new QVBoxLayout;
    systemPointsButton_ = Named(new QRadioButton(QStringLiteral("The system's flow points"), this),
                                "rdoDutyImpt_SystemPoints", QStringLiteral("The system's flow points"),
                                QStringLiteral("Count into the flows of the system's ten rows"));
    standardPointsButton_ =
        Named(new QRadioButton(QStringLiteral("Standard points 100 ... 10 %"), this),
              "rdoDutyImpt_StandardPoints", QStringLiteral("Standard points 100 to 10 %"),
              QStringLiteral("Count into 100, 90, ... 10 % and set the rows' flows to them"));
    auto* pointGroup = new QButtonGroup(this);
    pointGroup->addButton(systemPointsButton_);
    pointGroup->addButton(standardPointsButton_);
    systemPointsButton_->setChecked(true);
    points->addWidget(systemPointsButton_);
    points->addWidget(standardPointsButton_);
    form->addRow(QStringLiteral("Points:"), points);
    hoursPerYear_ =
        Named(new QCheckBox(QStringLiteral("Set the hours per year from the running share"), this),
              "chkDutyImpt_HoursPerYear", QStringLiteral("Set the hours per year from the running share"),
              QStringLiteral("Also set the hours per year: the running share of the time with data, "
                             "of 8760 hours"));
    form->addRow(QString(), hoursPerYear_);

    histogram_ = new QChartView(this);
    Named(histogram_, "chtDutyImpt_Histogram", QStringLiteral("Histogram of the ten points"),
          QStringLiteral("The share of running time at each point"));
    histogram_->setMinimumSize(280, 220);
    histogram_->setRenderHint(QPainter::Antialiasing);
    top->addWidget(histogram_, 1);

    firstRows_ = Named(new QTableWidget(this), "tblDutyImpt_FirstRows", QStringLiteral("First rows as read"),
                       QStringLiteral("The first rows of the log as they were read, by line"));
    firstRows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    firstRows_->setMinimumHeight(120);
    layout->addWidget(firstRows_, 1);

    summary_ = Named(FormUi::Label(QString(), QString(), this, "note"), "lblDutyImpt_Summary",
                     QStringLiteral("Summary"), QStringLiteral("What was read and counted"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(summary_);

    auto* progressLine = new QHBoxLayout;
    status_ = Named(FormUi::Label(QString(), QString(), this, "note"), "lblDutyImpt_Status",
                    QStringLiteral("Status"), QStringLiteral("The state of the count"));
    status_->setWordWrap(true);
    progressLine->addWidget(status_, 1);
    progress_ = Named(new QProgressBar(this), "pbrDutyImpt_Progress", QStringLiteral("Counting progress"),
                      QStringLiteral("How much of the log has been read"));
    progress_->setRange(0, 1000);
    progressLine->addWidget(progress_);
    stop_ = FormUi::Button(QStringLiteral("bibDutyImpt_Stop"), QStringLiteral("&Stop"),
                           QStringLiteral("Stop counting this log"), this);
    progressLine->addWidget(stop_);
    layout->addLayout(progressLine);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    apply_ = FormUi::Button(QStringLiteral("bibDutyImpt_Apply"), QStringLiteral("&Apply"),
                            QStringLiteral("Set the ten time shares from this count"), this);
    QPushButton* cancel = FormUi::Button(QStringLiteral("bibDutyImpt_Cancel"), QStringLiteral("Cancel"),
                                         QStringLiteral("Close without changing the duty cycle"), this);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(stop_, &QPushButton::clicked, this, [this] {
        StopCount();
        status_->setText(QStringLiteral("Counting stopped."));
        UpdateControls();
    });
    auto recount = [this] { StartCount(); };
    for (QComboBox* list : {timeColumn_, timeFormat_, valueColumn_, valueKind_})
        connect(list, &QComboBox::currentIndexChanged, this, recount);
    for (QLineEdit* edit : {timePattern_, fullValue_, offThreshold_, gapLimit_})
        connect(edit, &QLineEdit::editingFinished, this, recount);
    connect(systemPointsButton_, &QRadioButton::toggled, this, recount);
    resize(760, 640);
}

// The first column whose times read as dates, else one of plain numbers; the value is the first other
// column of numbers.
void DutyCycleImportDialog::GuessColumns() {
    const QSignalBlocker quietTime(timeColumn_), quietValue(valueColumn_);
    for (const QString& c : preview_.Columns) {
        timeColumn_->addItem(c);
        valueColumn_->addItem(c);
    }
    const int columns = int(preview_.Columns.size());
    auto samples = [&](int c) {
        std::vector<std::string_view> values;
        for (const auto& row : preview_.FirstRows)
            if (std::size_t(c) < row.size()) values.push_back(row[std::size_t(c)]);
        return values;
    };
    int time = -1;
    for (int pass = 0; pass < 2 && time < 0; ++pass) {
        for (int c = 0; c < columns && time < 0; ++c) {
            const TimeForm form = DetectTimeFormat(samples(c)).Form;
            if (pass == 0 ? IsDateForm(form) : form != TimeForm::Auto) time = c;
        }
    }
    int value = -1;
    for (int c = 0; c < columns && value < 0; ++c) {
        if (c == time) continue;
        int numbers = 0, present = 0;
        for (std::string_view s : samples(c)) {
            double v = 0;
            present += !s.empty();
            numbers += ParseLogNumber(s, preview_.Layout.DecimalMark, v);
        }
        if (numbers > 0 && numbers * 2 >= present) value = c;
    }
    timeColumn_->setCurrentIndex(std::max(time, 0));
    valueColumn_->setCurrentIndex(value >= 0 ? value : std::min(1, columns - 1));
}

void DutyCycleImportDialog::FillFirstRows() {
    const int columns = int(preview_.Columns.size());
    firstRows_->setColumnCount(columns);
    firstRows_->setRowCount(int(preview_.FirstRows.size()));
    QStringList headers, lines;
    for (const QString& c : preview_.Columns) headers << c;
    firstRows_->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < int(preview_.FirstRows.size()); ++r) {
        const auto& row = preview_.FirstRows[std::size_t(r)];
        lines << QString::number(preview_.FirstLines[std::size_t(r)]);
        for (int c = 0; c < columns && c < int(row.size()); ++c)
            firstRows_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(row[std::size_t(c)])));
    }
    firstRows_->setVerticalHeaderLabels(lines);
}

bool DutyCycleImportDialog::StandardPoints() const {
    return standardPointsButton_->isChecked();
}

bool DutyCycleImportDialog::SetHoursPerYear() const {
    return hoursPerYear_->isChecked();
}

bool DutyCycleImportDialog::ReadOptions(DutyImportOptions& o, QString& problem) const {
    auto number = [&](const QLineEdit* edit, double& value) {
        return Parameters::ParseNumber(edit->text().trimmed().toStdString(), session_.Separators, value) &&
               std::isfinite(value);
    };
    o.TimeColumn = QString::number(timeColumn_->currentIndex() + 1);
    o.ValueColumn = QString::number(valueColumn_->currentIndex() + 1);
    const TimeForm form = kTimeForms[std::max(0, timeFormat_->currentIndex())];
    o.Time = TimeFormat{form, form == TimeForm::Custom ? timePattern_->text().toStdString() : std::string()};
    if (form == TimeForm::Custom && o.Time.Pattern.empty()) {
        problem = QStringLiteral("Enter the pattern of the times.");
        return false;
    }
    o.Kind = ValueKind(valueKind_->currentIndex());
    if (o.Kind == ValueKind::Value && (!number(fullValue_, o.FullValue) || o.FullValue <= 0)) {
        problem = QStringLiteral("Enter the value that is 100 % flow.");
        return false;
    }
    if (!number(offThreshold_, o.OffThreshold)) {
        problem = QStringLiteral("Enter the off threshold as a number.");
        return false;
    }
    double minutes = 0;
    if (!gapLimit_->text().trimmed().isEmpty()) {
        if (!number(gapLimit_, minutes) || minutes <= 0) {
            problem = QStringLiteral("Enter the gap limit in minutes, or leave it empty.");
            return false;
        }
    }
    o.GapLimitSeconds = minutes * 60;
    o.Points = StandardPoints() ? kStandardPoints : systemPoints_;
    o.FlowFromSpeed = flowFromSpeed_;
    return true;
}

void DutyCycleImportDialog::StartCount() {
    StopCount();
    hasResult_ = false;
    timePattern_->setEnabled(timeFormat_->currentIndex() == int(std::size(kTimeForms)) - 1);
    fullValue_->setEnabled(valueKind_->currentIndex() == int(ValueKind::Value));
    DutyImportOptions options;
    QString problem;
    if (!ReadOptions(options, problem)) {
        ShowProblem(problem);
        return;
    }
    const int job = ++job_;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    cancel_ = cancel;
    counting_ = true;
    progress_->setValue(0);
    status_->setText(QStringLiteral("Counting..."));
    UpdateControls();
    QThread* thread = QThread::create([this, job, cancel, path = path_, preview = preview_, options] {
        Outcome outcome;
        const ReadProgress progress = [this, job, cancel](double done) {
            QMetaObject::invokeMethod(
                this, [this, job, done] { ShowProgress(job, done); }, Qt::QueuedConnection);
            return !cancel->load();
        };
        outcome.Ok = ImportDutyCycle(path, preview, options, progress, outcome.Result, outcome.Cancelled,
                                     outcome.Error);
        QMetaObject::invokeMethod(
            this, [this, job, outcome] { CountDone(job, outcome); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    threads_.erase(
        std::remove_if(threads_.begin(), threads_.end(), [](const QPointer<QThread>& t) { return !t; }),
        threads_.end());
    threads_.emplace_back(thread);
    thread->start();
}

void DutyCycleImportDialog::StopCount() {
    if (cancel_) cancel_->store(true);
    cancel_.reset();
    // Whatever the stopped count still sends is no longer wanted.
    ++job_;
    if (counting_) {
        counting_ = false;
        emit countFinished();
    }
}

void DutyCycleImportDialog::ShowProgress(int job, double done) {
    if (job == job_) progress_->setValue(int(std::lround(done * 1000)));
}

void DutyCycleImportDialog::CountDone(int job, const Outcome& outcome) {
    if (job != job_) return;
    counting_ = false;
    cancel_.reset();
    if (outcome.Ok) {
        result_ = outcome.Result;
        hasResult_ = true;
        status_->setText(QString());
        ShowResult();
    } else if (!outcome.Cancelled) {
        ShowProblem(outcome.Error.Message);
    }
    UpdateControls();
    emit countFinished();
}

void DutyCycleImportDialog::ShowResult() {
    const DutySummary& s = result_.Summary;
    QStringList lines;
    QString refused = QStringLiteral("Rows read: %1; refused: %2").arg(s.RowsRead).arg(s.RowsRefused);
    if (!s.Refused.empty()) {
        QStringList where;
        for (std::size_t i = 0; i < s.Refused.size() && i < 10; ++i)
            where << QStringLiteral("line %1 (%2)").arg(s.Refused[i].Line).arg(s.Refused[i].Reason);
        if (s.RowsRefused > 10) where << QStringLiteral("...");
        refused += QStringLiteral(": ") + where.join(QStringLiteral("; "));
    }
    lines << refused;
    lines << QStringLiteral("Span: %1 to %2 (%3 hours); times read as %4")
                 .arg(TimestampText(s.FirstMs), TimestampText(s.LastMs), Hours(s.SpanHours()),
                      TimeFormName(s.Time.Form));
    lines << QStringLiteral("Running: %1 hours; off: %2 hours; gaps: %3 (%4 hours missing, limit %5 minutes)")
                 .arg(Hours(s.RunningHours), Hours(s.OffHours))
                 .arg(s.Gaps)
                 .arg(Hours(s.MissingHours))
                 .arg(QString::number(s.GapLimitSeconds / 60, 'g', 4));
    if (s.Unsorted || s.Repeated)
        lines << QStringLiteral("Rows out of order: %1; repeated times: %2 (the last one read counts)")
                     .arg(s.Unsorted)
                     .arg(s.Repeated);
    lines << QStringLiteral("Minimum: %1; maximum: %2; hours per year: %3")
                 .arg(QString::number(s.Minimum, 'g', 8), QString::number(s.Maximum, 'g', 8))
                 .arg(s.HoursPerYear());
    summary_->setText(lines.join(u'\n'));

    ChartData chart;
    chart.Name = QStringLiteral("chtDutyImpt_Histogram");
    chart.Separators = session_.Separators;
    chart.BottomAxis.Title = QStringLiteral("Flow (%)");
    chart.BottomAxis.Minimum = 0;
    chart.BottomAxis.Maximum = 100;
    chart.BottomAxis.FixedMinimum = chart.BottomAxis.FixedMaximum = true;
    chart.BottomAxis.Increment = 20;
    chart.LeftAxis.Title = QStringLiteral("Time (%)");
    chart.LeftAxis.Minimum = 0;
    chart.LeftAxis.Maximum = 100;
    chart.LeftAxis.FixedMinimum = chart.LeftAxis.FixedMaximum = true;
    chart.LeftAxis.Increment = 20;
    ChartSeries series;
    series.Name = QStringLiteral("DutyImportSeries");
    series.Kind = ChartSeriesKind::Bars;
    series.Colour = SeriesColour::Drive;
    for (int p = 0; p < kDutyPoints; ++p) {
        if (result_.Points[std::size_t(p)] > 0 && result_.Shares[std::size_t(p)] > 0)
            series.Points.push_back({result_.Points[std::size_t(p)], double(result_.Shares[std::size_t(p)])});
    }
    chart.PlottedPoints = int(series.Points.size());
    chart.BarWidthPercent = (chart.PlottedPoints + 1) * 6;
    chart.Series.push_back(series);
    FormUi::ShowChart(histogram_, chart);
}

void DutyCycleImportDialog::ShowProblem(const QString& text) {
    hasResult_ = false;
    summary_->clear();
    status_->setText(text);
    UpdateControls();
}

void DutyCycleImportDialog::UpdateControls() {
    progress_->setVisible(counting_);
    stop_->setVisible(counting_);
    apply_->setEnabled(hasResult_ && !counting_);
}

void DutyCycleImportDialog::done(int result) {
    StopCount();
    QDialog::done(result);
}
