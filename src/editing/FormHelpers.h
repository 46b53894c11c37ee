#pragma once

// Small routines every form of the program shares: lists whose items carry a data value, stepping
// through the visible tabs of a page control, key filters, clearing the edits of a panel, and finding
// numbered controls.

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QWidget>

#include <array>

class QComboBox;
class QTabWidget;

// ---- lists with item data (Qt::UserRole) ------------------------------------------------------

// Appends an item; data -1 adds nothing.
void AddListItem(QComboBox* list, const QString& text, int data);
bool IsValidIndex(const QComboBox* list, int index);
// The item's data; 0 for an invalid index.
int ItemDataAt(const QComboBox* list, int index);
// ItemDataAt, but the fallback when that value is -1.
int ItemDataAtOr(const QComboBox* list, int index, int fallback);
// ItemDataAtOr at the selected index; a list without selection gives 0.
int SelectedItemData(const QComboBox* list, int fallback);
// The first index carrying `data`; -1 for data -1, an empty list or no match.
int IndexOfItemData(const QComboBox* list, int data);
void SelectIndex(QComboBox* list, int index);
void SelectItemData(QComboBox* list, int data);
void SetItemText(QComboBox* list, int index, const QString& text);
// Keeps the selected index.
void RenameItemOfData(QComboBox* list, int data, const QString& text);
// Every list among the container's children selects `index`; with `recursive` at any depth.
void SelectInAllLists(QWidget* container, bool recursive, int index);

// ---- page controls -----------------------------------------------------------------------------

// The first page after the active one whose tab is visible becomes active; none: no change.
void NextVisiblePage(QTabWidget* pages);
// The nearest page before the active one whose tab is visible becomes active; none: no change.
void PreviousVisiblePage(QTabWidget* pages);

// ---- key filters -------------------------------------------------------------------------------

// Backspace counts as a character of a key set.
inline constexpr QChar kBackspace = QChar(0x08);

bool DiscardKeyIfIn(QChar key, const QString& set);
bool DiscardKeyUnlessIn(QChar key, const QString& set);

// The key sets of the project form.
const QString& NumericKeys();      // Backspace, "-", "." and 0-9 pass
const QString& DigitKeys();        // Backspace and 0-9 pass
const QString& PhoneKeys();        // Backspace, "-" and 0-9 pass
const QString& TextRefusedKeys();  // "=", "[" and "]" would break the sections of a project file
const QString& LabelRefusedKeys(); // "," and ";" end the fields of a point-label list
const QString& ListRefusedKeys();  // Backspace

// Said when a character that a project file cannot hold is refused.
const QString& FileTextHint();

// A key filter on an edit (or an editable list): refused keys never reach the control, and text
// that arrives another way (pasted, dropped) loses the refused characters before it is cut to the
// edit's length. Only what the person adds is filtered: a text that the program sets (from a file,
// from a stored system) is kept as it stands, and so is the rest of the text around what is added.
class KeyFilter : public QValidator {
public:
    enum class Mode { Refuse, AllowOnly };
    // `edit` is the edit filtered, if any: its modified state tells typing from text set.
    KeyFilter(Mode mode, QString set, QObject* parent, int maxLength = 0, QLineEdit* edit = nullptr);

    // Also refuses what Windows-1252, the code page of project files, cannot hold, with a hint.
    void KeepToFileText() { fileText_ = true; }

    bool Passes(QChar key) const;
    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFileTextHint(QWidget* near) const;

    Mode mode_;
    QString set_;
    int maxLength_; // 0: none
    QPointer<QLineEdit> edit_;
    mutable QString accepted_; // the text last let through
    bool fileText_ = false;
};

// Installs a filter on a line edit or on an editable list's edit; a non-editable list only gets
// its keys filtered. The filter takes over the edit's maximum length.
KeyFilter* InstallKeyFilter(QWidget* control, KeyFilter::Mode mode, const QString& set);
// A text that goes into a project file: the refused keys and every character the file cannot hold.
void InstallFileTextFilter(QWidget* control, const QString& refused);

// ---- edits and control arrays -------------------------------------------------------------------

// Every edit placed directly on the panel (not inside nested panels) gets `text`.
void ClearPanelEdits(QWidget* panel, const QString& text);

// Element i is the control under `root` named `pattern` with numbers[i]; false when one is missing.
template <typename T, size_t N>
bool FindControlArray(QWidget* root, std::array<T*, N>& array, const char* pattern,
                      const std::array<int, N>& numbers) {
    for (size_t i = 0; i < N; ++i) {
        array[i] = root->findChild<T*>(QString::asprintf(pattern, numbers[i]));
        if (!array[i]) return false;
    }
    return true;
}
