#include "editing/DutyCycleImporter.h"

#include "engine/DetailedEstimate.h"

#include "editing/DutyCycleImportDialog.h"
#include "editing/FormWidgets.h"
#include "editing/ParameterEdits.h"
#include "settings/Session.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoCommand>

#include <cmath>

using namespace Measurements;

namespace {

constexpr int kFirstTime = 16, kFirstFlow = 26, kHoursPerYear = 37;

// The one local file of a drag, or none.
QString DroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The texts of the duty edits (and of the hours per year with its mode) before and after an import.
class DutyCycleChange : public QUndoCommand {
public:
    struct State {
        std::vector<QString> Texts;       // per edit of `edits`
        QPointer<QRadioButton> HoursMode; // the hours radio to select; none: left as it is
    };

    DutyCycleChange(const std::vector<ParameterEdit*>& edits, State before, State after,
                    std::function<void()> changed)
        : QUndoCommand(QStringLiteral("Import Duty Cycle")), edits_(edits.begin(), edits.end()),
          before_(std::move(before)), after_(std::move(after)), changed_(std::move(changed)) {}

    void redo() override { Show(after_); }
    void undo() override { Show(before_); }

    // Nothing has changed the rows since the import.
    bool StillShown() const {
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            if (!edits_[i] || edits_[i]->text() != after_.Texts[i]) return false;
        }
        return true;
    }

private:
    void Show(const State& state) {
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            if (edits_[i]) edits_[i]->setText(state.Texts[i]);
        }
        if (state.HoursMode) state.HoursMode->setChecked(true);
        changed_();
    }

    std::vector<QPointer<ParameterEdit>> edits_;
    State before_, after_;
    std::function<void()> changed_;
};

QString WholeText(double v) {
    return QString::number(std::lround(v));
}

} // namespace

DutyCycleImporter::DutyCycleImporter(Session& session, ParameterEditSet& edits, QObject* parent)
    : QObject(parent), session_(session), edits_(edits) {}

void DutyCycleImporter::Attach(QBoxLayout* line, QWidget* dropTarget) {
    QWidget* parent = dropTarget;
    QPushButton* import =
        FormUi::Button(QStringLiteral("bibStp3_EditSyst_DutyCyclImpt"), QStringLiteral("&Import..."),
                       QStringLiteral("Count the duty cycle from a measured trend log (CSV, "
                                      "TSV or Excel workbook); a log can also be dropped here"),
                       parent);
    undoButton_ =
        FormUi::Button(QStringLiteral("bibStp3_EditSyst_DutyCyclUndo"), QStringLiteral("Undo Import"),
                       QStringLiteral("Put back the duty cycle as it was before the last import"), parent);
    undoButton_->setEnabled(false);
    line->addWidget(import);
    line->addWidget(undoButton_);
    connect(import, &QPushButton::clicked, this, &DutyCycleImporter::ImportClick);
    connect(undoButton_, &QPushButton::clicked, this, &DutyCycleImporter::UndoClick);
    connect(&undo_, &QUndoStack::canUndoChanged, undoButton_, &QPushButton::setEnabled);
    dropTarget_ = dropTarget;
    dropTarget->setAcceptDrops(true);
    dropTarget->installEventFilter(this);
    // The edits of the rows take dropped text themselves; a dropped log is the import's all the same.
    for (QWidget* child : dropTarget->findChildren<QWidget*>()) {
        if (child->acceptDrops()) child->installEventFilter(this);
    }
}

bool DutyCycleImporter::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && dropTarget_ && (widget == dropTarget_ || dropTarget_->isAncestorOf(widget))) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!DroppedFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString file = DroppedFile(drop->mimeData());
            if (!file.isEmpty()) {
                drop->acceptProposedAction();
                Import(file);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void DutyCycleImporter::ImportClick() {
    const QString file = session_.FileDialogs().OpenFile(
        QStringLiteral("Import Duty Cycle"), session_.Settings.DocumentsFolder,
        QStringLiteral("Trend Logs (*.csv *.tsv *.txt *.xlsx);;All Files (*)"));
    if (!file.isEmpty()) Import(file);
}

bool DutyCycleImporter::Import(const QString& path) {
    LogPreview preview;
    LogError error;
    if (!PreviewLog(path, {}, preview, error)) {
        session_.Messages().Show(MessageKind::Error, error.Message);
        return false;
    }
    DutyPoints points{};
    for (int i = 0; i < kDutyPoints; ++i) {
        if (ParameterEdit* flow = edits_.ParamEdit(kFirstFlow + i)) points[std::size_t(i)] = flow->Number();
    }
    auto* dialog = new DutyCycleImportDialog(session_, path, preview, points,
                                             dropTarget_ ? dropTarget_->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With a static head the drive cannot slow down as far as the affinity law says: a measured speed
    // delivers less flow on the system's curve.
    if (session_.Settings.Detailed.Enabled && staticShare_) {
        const double s = staticShare_();
        if (s > 0)
            dialog->SetFlowFromSpeed(
                [s](double speed) { return 100.0 * Energy::Detailed::FlowForSpeed(s, speed / 100.0); });
    }
    connect(dialog, &QDialog::accepted, this, [this, dialog] { Apply(*dialog); });
    dialog->open();
    return true;
}

void DutyCycleImporter::Apply(const DutyCycleImportDialog& dialog) {
    if (!dialog.HasResult()) return;
    const DutyCycleResult& r = dialog.Result();
    std::vector<ParameterEdit*> edits;
    DutyCycleChange::State before, after;
    auto add = [&](int n, const QString& text) {
        ParameterEdit* edit = edits_.ParamEdit(n);
        if (!edit) return;
        edits.push_back(edit);
        before.Texts.push_back(edit->text());
        after.Texts.push_back(text);
    };
    for (int i = 0; i < kDutyPoints; ++i) {
        add(kFirstTime + i, QString::number(r.Shares[std::size_t(i)]));
        if (dialog.StandardPoints()) add(kFirstFlow + i, WholeText(kStandardPoints[std::size_t(i)]));
    }
    if (dialog.SetHoursPerYear()) {
        add(kHoursPerYear, QString::number(r.Summary.HoursPerYear()));
        QWidget* window = dropTarget_ ? dropTarget_->window() : nullptr;
        auto* byDay = window ? window->findChild<QRadioButton*>(QStringLiteral("YearSelect1")) : nullptr;
        auto* byYear = window ? window->findChild<QRadioButton*>(QStringLiteral("YearSelect2")) : nullptr;
        before.HoursMode = byYear && byYear->isChecked() ? byYear : byDay;
        after.HoursMode = byYear;
    }
    undo_.clear();
    undo_.push(new DutyCycleChange(edits, before, after, [this] { emit dutyCycleChanged(); }));
    session_.ProjectModified = true;
}

void DutyCycleImporter::UndoClick() {
    const auto* change = static_cast<const DutyCycleChange*>(undo_.command(undo_.index() - 1));
    if (!change || !change->StillShown()) {
        // The rows were typed over or another system was loaded: the import is no longer there.
        undo_.clear();
        session_.Messages().Show(
            MessageKind::Information,
            QStringLiteral("The duty cycle has changed since the import; there is nothing to undo."));
        return;
    }
    undo_.undo();
    undo_.clear();
    session_.ProjectModified = true;
}
