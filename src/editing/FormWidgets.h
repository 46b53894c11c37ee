#pragma once

// Factories for the project form's controls: every control gets its name, caption and hint here,
// and a role that the form's style sheet dresses.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

struct ChartData;
class QBoxLayout;
class QChartView;
class QGridLayout;
class QVBoxLayout;

namespace FormUi {

// The style sheet of the whole form.
QString StyleSheet();

// A label with an object name (empty: none) and a role ("caption", "unit", "note", "value",
// "heading", "section", "wait").
QLabel* Label(const QString& name, const QString& text, QWidget* parent, const char* role = "caption");
// A right-aligned caption for a field.
QLabel* Caption(const QString& name, const QString& text, QWidget* parent);
QLabel* Unit(const QString& name, const QString& text, QWidget* parent);
QLabel* Note(const QString& text, QWidget* parent);
QLabel* Heading(const QString& name, const QString& text, QWidget* parent);
// A right-aligned value that a results fill writes; "N/A" until then.
QLabel* ResultLabel(const QString& name, QWidget* parent);

// A button named for screen readers by its caption; Return in an edit never presses it.
QPushButton* Button(const QString& name, const QString& caption, const QString& hint, QWidget* parent);
// A wrapping text in the window's own font, bold on request; no style sheet role.
QLabel* Paragraph(const QString& text, QWidget* parent, bool bold = false);
// A button that looks like a hyperlink.
QPushButton* LinkButton(const QString& name, const QString& caption, QWidget* parent);

// A titled section: a frame with a heading line; the body layout is returned through `body`.
QFrame* Section(const QString& name, const QString& title, QWidget* parent, QLabel** titleLabel = nullptr);
QVBoxLayout* SectionBody(QFrame* section);

// A plain container with no margins.
QWidget* Panel(const QString& name, QWidget* parent);

// The introduction screen's background, on the blue of the main window, and its white texts.
QWidget* IntroPanel(const QString& name, QWidget* parent);
QLabel* WhiteLabel(const QString& name, const QString& text, QWidget* parent, double scale, bool bold);

// The view shows the chart of the data; a chart without series stays blank.
void ShowChart(QChartView* view, const ChartData& data);

// Readies a built window for screen readers. A caption (a label of the "caption" role, or one ending
// in ":") becomes the buddy of the control that follows it in its line, if that control has no name
// of its own, so that it is announced by the caption as shown; a page control's tab bar takes the
// page control's name; and the hint of every control a person can reach is its accessible
// description, also after the hint changes. Safe to call again after controls are added.
void NameControls(QWidget* window);

// Pictograms of the report outputs, drawn so that no picture file is needed.
enum class Pictogram { Preview, Print, Export, Email };
QIcon PictogramIcon(Pictogram kind, int size);

} // namespace FormUi
