// Measured data into the duty cycle, as a person does it: the Import button or a file dropped on the
// duty cycle, the dialog's choices and preview, Apply as one change that Undo Import takes back,
// Cancel and Stop that change nothing.
#include "ProjectFormFixture.h"

#include "editing/DutyCycleImportDialog.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// 90 % for 10 min, 70 % for 40, 40 % for 10.
const char kLog[] =
    "t,v\n2024-01-01 00:00,90\n2024-01-01 00:10,70\n2024-01-01 00:40,70\n2024-01-01 00:50,40\n"
    "2024-01-01 01:00,40\n";
const std::vector<std::string> kDefaultTimes{"1", "2", "9", "17", "24", "17", "13", "11", "6", "0"};

class DutyCycleImportTest : public ProjectFormTest {
protected:
    void SetUp() override {
        session->SetFileDialogs(&files);
        StartProject();
        Click("Continue");
        Click("Continue");
        ASSERT_EQ(Page(), "Step3");
        session->ProjectModified = false;
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The open dialog, after its count has ended.
    DutyCycleImportDialog* Counted() {
        auto* dialog = form->findChild<DutyCycleImportDialog*>(QStringLiteral("DutyCycleImportDialog"));
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        QApplication::setActiveWindow(dialog);
        QSignalSpy ended(dialog, &DutyCycleImportDialog::countFinished);
        if (dialog->Counting()) {
            EXPECT_TRUE(ended.wait(60000));
        }
        return dialog;
    }

    template <class T = QWidget> static T* In(QWidget* dialog, const char* name) {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Closes the dialog by one of its buttons; it is gone afterwards.
    void Close(DutyCycleImportDialog* dialog, const char* button) {
        QPointer<DutyCycleImportDialog> alive(dialog);
        PersonActions::Click(In<QAbstractButton>(dialog, button));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }

    std::vector<std::string> Times() const {
        std::vector<std::string> times;
        for (int n = 116; n <= 125; ++n)
            times.push_back(Text(QStringLiteral("A%1").arg(n).toLatin1().constData()));
        return times;
    }

    // A file dropped on the duty cycle group, or on one of its controls.
    void Drop(const QString& path, const char* target = "pnlStp3_EditSyst_DutyCycl") {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        mime.setText(path);
        QWidget* group = Find(target);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(group, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(group, &drop);
    }

    QTemporaryDir dir;
    ScriptedFileDialogService files;
};

TEST_F(DutyCycleImportTest, ApplySetsTheTimesAsOneChangeThatUndoTakesBack) {
    files.Answer(Write(QStringLiteral("trend.csv"), kLog));
    EXPECT_FALSE(Find<QAbstractButton>("bibStp3_EditSyst_DutyCyclUndo")->isEnabled());
    Click("bibStp3_EditSyst_DutyCyclImpt");
    DutyCycleImportDialog* dialog = Counted();
    ASSERT_NE(dialog, nullptr);

    // The preview: columns found, first rows by line, the histogram and the summary.
    EXPECT_EQ(In<QComboBox>(dialog, "cboDutyImpt_TimeColumn")->currentText(), QStringLiteral("t"));
    EXPECT_EQ(In<QComboBox>(dialog, "cboDutyImpt_ValueColumn")->currentText(), QStringLiteral("v"));
    auto* rows = In<QTableWidget>(dialog, "tblDutyImpt_FirstRows");
    ASSERT_EQ(rows->rowCount(), 5);
    EXPECT_EQ(rows->verticalHeaderItem(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(rows->item(1, 1)->text(), QStringLiteral("70"));
    EXPECT_EQ(In<QChartView>(dialog, "chtDutyImpt_Histogram")->chart()->series().size(), 3)
        << "a bar per point with time";
    const QString summary = In<QLabel>(dialog, "lblDutyImpt_Summary")->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("Rows read: 5; refused: 0"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Running: 1.0 hours; off: 0.0 hours; gaps: 0")))
        << summary.toStdString();
    EXPECT_EQ(Times(), kDefaultTimes) << "nothing changes before Apply";
    EXPECT_FALSE(session->ProjectModified);

    Close(dialog, "bibDutyImpt_Apply");
    EXPECT_EQ(Times(), (std::vector<std::string>{"0", "17", "0", "67", "0", "0", "16", "0", "0", "0"}));
    EXPECT_EQ(Text("TotalDutyCycle"), "100%");
    EXPECT_TRUE(session->ProjectModified);
    EXPECT_TRUE(messages.Messages().empty());

    Click("bibStp3_EditSyst_DutyCyclUndo");
    EXPECT_EQ(Times(), kDefaultTimes);
    EXPECT_EQ(Text("TotalDutyCycle"), "100%");
    EXPECT_FALSE(Find<QAbstractButton>("bibStp3_EditSyst_DutyCyclUndo")->isEnabled());
}

TEST_F(DutyCycleImportTest, UndoAfterTheRowsWereTypedOverChangesNothing) {
    Drop(Write(QStringLiteral("trend.csv"), kLog));
    Close(Counted(), "bibDutyImpt_Apply");
    Enter("A116", QStringLiteral("5"));
    Click("bibStp3_EditSyst_DutyCyclUndo");
    EXPECT_EQ(Text("A116"), "5");
    EXPECT_EQ(Text("A119"), "67");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "The duty cycle has changed since the import; there is nothing to undo.");
}

TEST_F(DutyCycleImportTest, ADroppedLogThenCancelChangesNothing) {
    // Dropped on a time edit, which would otherwise take the file's name as text.
    Drop(Write(QStringLiteral("trend.csv"), kLog), "A116");
    DutyCycleImportDialog* dialog = Counted();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(In<QAbstractButton>(dialog, "bibDutyImpt_Apply")->isEnabled());
    Close(dialog, "bibDutyImpt_Cancel");
    EXPECT_EQ(Times(), kDefaultTimes);
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_FALSE(Find<QAbstractButton>("bibStp3_EditSyst_DutyCyclUndo")->isEnabled());
}

// Flows in m3/h, 200 being full flow; the system's own points; the hours per year from the running
// share. 190 is 95 %, 110 is 55 %, and 8 is at the off threshold.
TEST_F(DutyCycleImportTest, ChoicesOfValueThresholdPointsAndHours) {
    Enter("A126", QStringLiteral("95"));
    Enter("A130", QStringLiteral("55"));
    Drop(Write(QStringLiteral("flow.csv"), "Time;Q\n2024-01-01 00:00;190\n2024-01-01 01:00;110\n"
                                           "2024-01-01 02:00;110\n2024-01-01 03:00;8\n2024-01-01 04:00;8\n"));
    DutyCycleImportDialog* dialog = Counted();
    ASSERT_NE(dialog, nullptr);
    In<QComboBox>(dialog, "cboDutyImpt_ValueKind")->setCurrentIndex(2);
    EXPECT_TRUE(In<QLabel>(dialog, "lblDutyImpt_Status")->text().contains(QStringLiteral("100 % flow")));
    EXPECT_FALSE(In<QAbstractButton>(dialog, "bibDutyImpt_Apply")->isEnabled()) << "no full value yet";
    PersonActions::Enter(In<QLineEdit>(dialog, "edtDutyImpt_FullValue"), QStringLiteral("200"));
    PersonActions::Enter(In<QLineEdit>(dialog, "edtDutyImpt_OffThreshold"), QStringLiteral("8"));
    PersonActions::Click(In<QAbstractButton>(dialog, "chkDutyImpt_HoursPerYear"));
    dialog = Counted();
    ASSERT_TRUE(dialog->HasResult());
    Close(dialog, "bibDutyImpt_Apply");
    // 1 h at 95 (nearer than 100 or 90), 2 h at 55; running 3 of 4 hours with data.
    EXPECT_EQ(Times(), (std::vector<std::string>{"33", "0", "0", "0", "67", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Text("A126"), "95");
    EXPECT_EQ(Text("A137"), "6570");
    EXPECT_TRUE(Find<QRadioButton>("YearSelect2")->isChecked());

    Click("bibStp3_EditSyst_DutyCyclUndo");
    EXPECT_EQ(Text("A137"), "8760");
    EXPECT_TRUE(Find<QRadioButton>("YearSelect1")->isChecked());
}

// A pump's measured speed: by the affinity law, or with the detailed estimate on, on the system's
// curve. With 40 % static head (Min. Head 40 of a design head 100) a speed of sqrt(0.4 + 0.6 * 0.5²)
// = 74.16 % delivers 50 % flow, not 74 %.
TEST_F(DutyCycleImportTest, ASpeedBecomesAFlowOnTheSystemCurveWithTheDetailedEstimateOn) {
    struct Case {
        bool detailed;
        std::vector<std::string> times;
    };
    for (const Case& c : {Case{false, {"33", "0", "0", "67", "0", "0", "0", "0", "0", "0"}},
                          Case{true, {"33", "0", "0", "0", "0", "67", "0", "0", "0", "0"}}}) {
        SCOPED_TRACE(c.detailed);
        session->Settings.Detailed.Enabled = c.detailed;
        Choose("AppType", 1);
        Enter("A136", QStringLiteral("40"));
        Find<QDoubleSpinBox>("DesignHead")->setValue(100);
        Drop(Write(QStringLiteral("speed.csv"), "t,speed\n2024-01-01 00:00,100\n2024-01-01 01:00,74.16\n"
                                                "2024-01-01 02:00,74.16\n2024-01-01 03:00,74.16\n"));
        DutyCycleImportDialog* dialog = Counted();
        ASSERT_NE(dialog, nullptr);
        In<QComboBox>(dialog, "cboDutyImpt_ValueKind")->setCurrentIndex(1);
        dialog = Counted();
        ASSERT_TRUE(dialog->HasResult());
        Close(dialog, "bibDutyImpt_Apply");
        EXPECT_EQ(Times(), c.times);
    }
}

TEST_F(DutyCycleImportTest, StandardPointsAlsoSetTheFlows) {
    Enter("A126", QStringLiteral("95"));
    Drop(Write(QStringLiteral("trend.csv"), kLog));
    DutyCycleImportDialog* dialog = Counted();
    ASSERT_NE(dialog, nullptr);
    PersonActions::Click(In<QAbstractButton>(dialog, "rdoDutyImpt_StandardPoints"));
    Close(Counted(), "bibDutyImpt_Apply");
    EXPECT_EQ(Text("A126"), "100");
    EXPECT_EQ(Times(), (std::vector<std::string>{"0", "17", "0", "67", "0", "0", "16", "0", "0", "0"}));
}

TEST_F(DutyCycleImportTest, ALogThatCannotBeReadIsNamedAndOpensNothing) {
    Drop(Write(QStringLiteral("empty.csv"), QByteArray()));
    EXPECT_EQ(form->findChild<DutyCycleImportDialog*>(), nullptr);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "empty.csv: the file is empty.");
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
}

TEST_F(DutyCycleImportTest, CountErrorsNameTheLineAndKeepApplyOff) {
    Drop(Write(QStringLiteral("off.csv"),
               "t,v\n2024-01-01 00:00,0\n2024-01-01 00:10,0\n2024-01-01 00:20,0\n"));
    DutyCycleImportDialog* dialog = Counted();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(
        In<QLabel>(dialog, "lblDutyImpt_Status")
            ->text()
            .startsWith(QStringLiteral("off.csv: the log has no running time: from line 2 to line 4")));
    EXPECT_FALSE(In<QAbstractButton>(dialog, "bibDutyImpt_Apply")->isEnabled());
    Close(dialog, "bibDutyImpt_Cancel");
    EXPECT_EQ(Times(), kDefaultTimes);
}

// A long log shows its progress; Stop ends the count and leaves nothing to apply.
TEST_F(DutyCycleImportTest, ALongCountShowsProgressAndStops) {
    QByteArray text = "Time,Flow\n";
    for (int i = 0; i < 400000; ++i)
        text += QStringLiteral("2024-01-01 %1:%2:00,50\n")
                    .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    Drop(Write(QStringLiteral("long.csv"), text));
    auto* dialog = form->findChild<DutyCycleImportDialog*>(QStringLiteral("DutyCycleImportDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Counting());
    EXPECT_TRUE(In<QProgressBar>(dialog, "pbrDutyImpt_Progress")->isVisible());
    PersonActions::Click(In<QAbstractButton>(dialog, "bibDutyImpt_Stop"));
    EXPECT_FALSE(dialog->Counting());
    EXPECT_FALSE(In<QProgressBar>(dialog, "pbrDutyImpt_Progress")->isVisible());
    EXPECT_EQ(In<QLabel>(dialog, "lblDutyImpt_Status")->text(), QStringLiteral("Counting stopped."));
    EXPECT_FALSE(In<QAbstractButton>(dialog, "bibDutyImpt_Apply")->isEnabled());
    Close(dialog, "bibDutyImpt_Cancel");
    EXPECT_EQ(Times(), kDefaultTimes);
    EXPECT_FALSE(session->ProjectModified);
}

TEST_F(DutyCycleImportTest, EveryControlHasANameAndItsHintAsDescription) {
    Drop(Write(QStringLiteral("trend.csv"), kLog));
    DutyCycleImportDialog* dialog = Counted();
    ASSERT_NE(dialog, nullptr);
    int checked = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A scroll area's viewport is the area itself to a person.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            continue;
        if (!w->objectName().isEmpty() || !w->accessibleName().isEmpty()) ++checked;
        SCOPED_TRACE(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
        EXPECT_FALSE(w->objectName().isEmpty());
        EXPECT_FALSE(w->accessibleName().isEmpty());
        EXPECT_FALSE(w->toolTip().isEmpty());
        EXPECT_EQ(w->accessibleDescription(), w->toolTip());
    }
    EXPECT_GE(checked, 14);
    for (const char* name : {"bibStp3_EditSyst_DutyCyclImpt", "bibStp3_EditSyst_DutyCyclUndo"}) {
        QWidget* w = Find(name);
        EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
        EXPECT_EQ(w->accessibleDescription(), w->toolTip()) << name;
    }
}

} // namespace
