#pragma once

// The Program Setup form's settings operations, without its window: they move every setting
// between the store, the session's settings variables, the project, the parameter registry and
// the Setup model that the dialog shows.

#include "engine/ParameterRegistry.h"
#include "settings/Session.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the program keeps of each CO2 source's factor besides the project's own (ProjectAnalysis::
// Co2Factor), by source: 0 coal, 1 natural gas, 2 oil, 3 user defined.
struct Co2FactorField {
    int Source;
    QString Caption;           // the source's Program Setup button
    int Param;                 // its parameter
    QString StoredName;        // its value in the store's group CARBONFP
    QString SetupModel::*Edit; // its Program Setup edit
};
extern const std::array<Co2FactorField, Energy::kCo2Sources> kCo2Factors;
inline constexpr int kUserDefinedCo2Source = 3;

// The longest texts the settings keep; a longer stored text is cut when it is read, as its edit
// would have cut it when typed. The report memos and the logo path have no edit limit of their
// own: these are far more than a report page or a file system takes.
inline constexpr qsizetype kMaxCo2Title = 60;
inline constexpr qsizetype kMaxReportMemo = 4096; // "Prepared By" and the company information
inline constexpr qsizetype kMaxLogoFileName = 4096;

// Every setting, once at start-up; ends by storing them all again.
void Load_OPT2(Session& session);
// Reload before the dialog is shown and after a recent file was opened.
void Load_OPT(Session& session);
// Store from the Setup model (the dialog's OK). With `shown`, what the dialog showed when it opened,
// only the settings the person changed are written: another window may have stored the rest since.
void Save_Opt(Session& session, const SetupModel* shown = nullptr);

// "€", "$", "£" for the currency modes 0, 1, 2; empty for any other mode.
QString StandardCurrencySymbol(int mode);

// The weight unit shown beside CO2 figures: "Kg" with metric units, else "Lbs".
QString WeightLabelText(bool metric);

// A CO2 factor as Program Setup shows and the store keeps it: three decimals, "." as mark.
QString Co2FactorText(double factor);

// The power unit caption of Program Setup: "kW" with metric power, else "HP".
QString PowerUnitText(bool metricPower);

// Texts of the flow-control list items carrying codes 2 and 3: the names of method types 0 and 1.
struct CustomMethodTexts {
    QString Custom1;
    QString Custom2;
};
CustomMethodTexts CustomMethodNames(const Session& session);

// Texts of the incentive unit list items carrying 0 and 1: "$/HP" and "$/system", say.
struct IncentiveUnitCaptions {
    QString PerPowerUnit;
    QString PerSystem;
};
IncentiveUnitCaptions IncentiveUnitTexts(const Session& session);

// A number typed in a Setup edit: the program's own form ("0.705") first, then the user's
// separators, so a value the program showed reads back the same whatever the locale.
bool ParseSetupNumber(const QString& text, const Parameters::NumberSeparators& separators, double& value);

// A number typed in a Setup edit, held to its parameter's range, with the text the store keeps for
// it: as typed when that is already a plain number in range, otherwise the value with the
// parameter's decimals and "." as mark, so that the next start reads it whatever the locale.
// None for a text that is no number.
struct HeldNumber {
    double Value = 0;
    QString Text;
    bool Clamped = false; // the typed number was outside the range
};
std::optional<HeldNumber> HoldToParameter(const Session& session, int param, const QString& text);

// A memo's lines as one stored text with CR LF breaks, and back (a final break adds no line).
QString MemoText(const QStringList& lines);
QStringList MemoLines(const QString& text);
