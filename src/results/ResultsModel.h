#pragma once

// The results of one system as plain data: the text of every results label of the project form
// by the label's name, the colours of the payback labels and the visibility of the panels that a
// fill shows or hides. The form copies the model into its labels by object name; the report
// reads the same texts.

#include <QColor>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class Session;

struct ResultsModel {
    std::map<QString, QString> Texts;  // label name -> text
    std::map<QString, QColor> Colours; // label name -> text colour, only for labels recoloured
    std::map<QString, bool> Visible;   // panel name -> shown

    // Empty for a label that was never filled.
    QString Text(const QString& name) const;
    bool HasText(const QString& name) const { return Texts.count(name) != 0; }
    std::optional<QColor> Colour(const QString& name) const;
    std::optional<bool> IsVisible(const QString& name) const;
};

// The row of yearly utility rebates, years 2 to 5.
inline const QString kYearlyRebatePanel = QStringLiteral("pnlStp4_SystCalc_UtilRebt");

// The duty-cycle row labels of point n (1..10), e.g. "lblStp3_ProjMgmt_FlowPerc3_Valu".
QString DutyRateLabel(int n);      // "Off-Peak/Alternate" or "Normal"
QString DutyFlowLabel(int n);      // FlowPercent
QString DutyPointNameLabel(int n); // PointLabel
QString DutyTimeLabel(int n);      // TimePercent
// A label or field name with a number: ("Net_Cash_Flow_Year", 2) is "Net_Cash_Flow_Year2".
QString NumberedName(const char* stem, int n, const char* tail = "");

// Every label that Reset_Results sets to "N/A": all a fill writes except the duty-cycle rows,
// plus the two aggregate labels of the application tab.
const QStringList& ResultLabelNames();

// Fills the model with the results of system k, as the project form shows them when system k is
// calculated: the project's utility values are brought into system k first (in a multi-system
// project they apply to every system), then system k is reloaded. False, with the model as it
// was, when k is not a ready system in use or its calculation fails.
// The charts are not part of the model: after a true return the caller loads them for system k.
bool Fill_System_Results(Session& session, int k, ResultsModel& model);

// "N/A" for every name of ResultLabelNames(); colours, visibility and the duty-cycle rows stay.
void Reset_Results(ResultsModel& model);
