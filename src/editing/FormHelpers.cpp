#include "editing/FormHelpers.h"

#include "files/ProjectFileCodec.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolTip>

#include <algorithm>

// ---- lists -------------------------------------------------------------------------------------

void AddListItem(QComboBox* list, const QString& text, int data) {
    if (list && data != -1) list->addItem(text, data);
}

bool IsValidIndex(const QComboBox* list, int index) {
    return list && index >= 0 && index < list->count();
}

int ItemDataAt(const QComboBox* list, int index) {
    return IsValidIndex(list, index) ? list->itemData(index).toInt() : 0;
}

int ItemDataAtOr(const QComboBox* list, int index, int fallback) {
    const int data = ItemDataAt(list, index);
    return data == -1 ? fallback : data;
}

int SelectedItemData(const QComboBox* list, int fallback) {
    if (!list || list->currentIndex() < 0) return 0;
    return ItemDataAtOr(list, list->currentIndex(), fallback);
}

int IndexOfItemData(const QComboBox* list, int data) {
    if (!list || data == -1) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toInt() == data) return i;
    return -1;
}

void SelectIndex(QComboBox* list, int index) {
    if (IsValidIndex(list, index)) list->setCurrentIndex(index);
}

void SelectItemData(QComboBox* list, int data) {
    SelectIndex(list, IndexOfItemData(list, data));
}

void SetItemText(QComboBox* list, int index, const QString& text) {
    if (IsValidIndex(list, index)) list->setItemText(index, text);
}

void RenameItemOfData(QComboBox* list, int data, const QString& text) {
    if (!list) return;
    const int selected = list->currentIndex();
    SetItemText(list, IndexOfItemData(list, data), text);
    list->setCurrentIndex(selected);
}

void SelectInAllLists(QWidget* container, bool recursive, int index) {
    if (!container) return;
    const auto options = recursive ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    for (QComboBox* list : container->findChildren<QComboBox*>(QString(), options)) SelectIndex(list, index);
}

// ---- page controls -----------------------------------------------------------------------------

void NextVisiblePage(QTabWidget* pages) {
    if (!pages) return;
    for (int i = pages->currentIndex() + 1; i < pages->count(); ++i)
        if (pages->isTabVisible(i)) {
            pages->setCurrentIndex(i);
            return;
        }
}

void PreviousVisiblePage(QTabWidget* pages) {
    if (!pages) return;
    for (int i = pages->currentIndex() - 1; i >= 0; --i)
        if (pages->isTabVisible(i)) {
            pages->setCurrentIndex(i);
            return;
        }
}

// ---- key filters -------------------------------------------------------------------------------

bool DiscardKeyIfIn(QChar key, const QString& set) {
    return set.contains(key);
}

bool DiscardKeyUnlessIn(QChar key, const QString& set) {
    return !set.contains(key);
}

const QString& NumericKeys() {
    static const QString keys = QString(kBackspace) + QStringLiteral("-.0123456789");
    return keys;
}

const QString& DigitKeys() {
    static const QString keys = QString(kBackspace) + QStringLiteral("0123456789");
    return keys;
}

const QString& PhoneKeys() {
    static const QString keys = QString(kBackspace) + QStringLiteral("-0123456789");
    return keys;
}

const QString& TextRefusedKeys() {
    static const QString keys = QStringLiteral("=[]");
    return keys;
}

const QString& LabelRefusedKeys() {
    static const QString keys = QStringLiteral(",;");
    return keys;
}

const QString& ListRefusedKeys() {
    static const QString keys = QString(kBackspace);
    return keys;
}

const QString& FileTextHint() {
    static const QString hint =
        QStringLiteral("Only characters of the Western European (Windows-1252) set are taken.");
    return hint;
}

KeyFilter::KeyFilter(Mode mode, QString set, QObject* parent, int maxLength, QLineEdit* edit)
    : QValidator(parent), mode_(mode), set_(std::move(set)), maxLength_(maxLength), edit_(edit),
      accepted_(edit ? edit->text() : QString()) {}

bool KeyFilter::Passes(QChar key) const {
    if (fileText_ && !ProjectFile::Cp1252Holds(key)) return false;
    return mode_ == Mode::Refuse ? !DiscardKeyIfIn(key, set_) : !DiscardKeyUnlessIn(key, set_);
}

void KeyFilter::ShowFileTextHint(QWidget* near) const {
    if (!near) return;
    QToolTip::showText(near->mapToGlobal(QPoint(0, near->height())), FileTextHint(), near);
}

QValidator::State KeyFilter::validate(QString& input, int& pos) const {
    // An edit is unmodified while it holds what the program set: nothing of it was typed.
    if (edit_ && !edit_->isModified()) {
        accepted_ = input;
        return Acceptable;
    }
    // What arrived lies between the start and the end that the text shares with the one before.
    const qsizetype before = accepted_.size();
    qsizetype head = 0;
    while (head < before && head < input.size() && accepted_[head] == input[head]) ++head;
    qsizetype tail = 0;
    while (tail < before - head && tail < input.size() - head &&
           accepted_[before - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    const qsizetype end = input.size() - tail;
    QString arrived;
    qsizetype newPos = pos;
    bool unfit = false;
    for (qsizetype i = head; i < end; ++i) {
        if (Passes(input[i]))
            arrived += input[i];
        else if (i < pos)
            --newPos;
        if (fileText_ && !ProjectFile::Cp1252Holds(input[i])) unfit = true;
    }
    if (unfit) ShowFileTextHint(edit_);
    // Too long: what arrived last (just before the cursor) is cut, as an edit cuts a paste; a text
    // that was longer before keeps its length.
    if (maxLength_ > 0) {
        const qsizetype room = std::max<qsizetype>(0, maxLength_ - head - tail);
        if (arrived.size() > room) {
            const qsizetype cut = arrived.size() - room;
            arrived.chop(cut);
            newPos = pos >= end ? newPos - cut : std::min(newPos, head + arrived.size());
        }
    }
    input = input.left(head) + arrived + input.mid(end);
    pos = int(std::clamp<qsizetype>(newPos, 0, input.size()));
    accepted_ = input;
    return Acceptable;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keys that type a character; editing and moving keys and shortcuts (paste) pass, and
        // what a shortcut brings in is filtered as text.
        const auto shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (key->modifiers() & shortcut) return QValidator::eventFilter(watched, event);
        QChar typed;
        if (key->key() == Qt::Key_Backspace)
            typed = kBackspace;
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            typed = key->text().at(0);
        if (!typed.isNull() && !Passes(typed)) {
            if (fileText_ && !ProjectFile::Cp1252Holds(typed))
                ShowFileTextHint(edit_ ? edit_.data() : qobject_cast<QWidget*>(watched));
            return true;
        }
    }
    return QValidator::eventFilter(watched, event);
}

KeyFilter* InstallKeyFilter(QWidget* control, KeyFilter::Mode mode, const QString& set) {
    if (!control) return nullptr;
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    auto* list = qobject_cast<QComboBox*>(control);
    if (list) edit = list->lineEdit();
    // The edit's own limit would cut pasted text before the refused characters are gone.
    constexpr int kNoLimit = 32767;
    const int maxLength = edit && edit->maxLength() < kNoLimit ? edit->maxLength() : 0;
    auto* filter = new KeyFilter(mode, set, control, maxLength, edit);
    if (list) list->installEventFilter(filter);
    if (edit) {
        edit->setMaxLength(kNoLimit);
        edit->installEventFilter(filter);
        edit->setValidator(filter);
    }
    return filter;
}

void InstallFileTextFilter(QWidget* control, const QString& refused) {
    KeyFilter* filter = InstallKeyFilter(control, KeyFilter::Mode::Refuse, refused);
    if (!filter) return;
    filter->KeepToFileText();
    // A control without a hint of its own gets this one; the others show it when they refuse.
    if (control->toolTip().isEmpty()) {
        control->setToolTip(FileTextHint());
        control->setAccessibleDescription(FileTextHint());
    }
}

// ---- edits -------------------------------------------------------------------------------------

void ClearPanelEdits(QWidget* panel, const QString& text) {
    if (!panel) return;
    for (QLineEdit* edit : panel->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        edit->setText(text);
}
