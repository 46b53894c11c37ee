#pragma once

// Flow-control method types, the default parameter registry and the number texts of parameters.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Parameters {

inline constexpr int kParamCount = 93;
inline constexpr int kCurvePoints = 10;
inline constexpr int kDutyRows = 3;

enum MethodType : int {
    mtCustom1 = 0,
    mtCustom2 = 1,
    mtInletVane = 2,
    mtNone = 3,
    mtOutletDamper = 4,
    mtThrottlingValve = 5,
    mtDrive = 6,
};

// Display name; empty custom titles fall back to "Custom 1" / "Custom 2".
std::string MethodName(int type, const std::string& custom1Title = {}, const std::string& custom2Title = {});

// The method type of a system's present flow control (appType 0 fan, 1 pump, 2 cooling tower); -1 if none
// fits.
int MethodTypeOfFlowControl(int appType, int flowControl);

// One method's curve settings, built for types 0, 1, 2, 4, 5, 6.
struct SetupEfficiencySettings {
    int PrimaryApplication = 0;                   // 1 fan, 2 pump
    std::array<int, 2> FurtherApplications{0, 0}; // receive a copy of the curve; 0 = none
    int Column = 0;                               // curve column of the efficiency table
    std::array<std::string, kCurvePoints> DefaultTexts;
    std::array<int, kCurvePoints> Params{};
    std::string Prefix;      // stored value prefix in the settings group "EFF"
    std::string EditPattern; // Setup edit names, "%d" takes the point's flow
};

bool EfficiencySettings(int type, SetupEfficiencySettings& settings);

// The flow label of curve point j: 100, 90, ..., 10.
int CurvePointFlow(int point);

// Default duty cycle row 1..3 (fan, pump, cooling tower), points 1..10.
uint16_t DefaultDutyFlow(int row, int point);
uint16_t DefaultDutyTime(int row, int point);

// ---- number texts ----------------------------------------------------------------------------

// Decimals shown for a parameter of the given scale.
int DecimalsOfScale(float scale);

// Fixed notation, '.' as decimal mark, no grouping, halves rounded away from zero on the decimal
// digits of the value (read with the given number of significant digits).
std::string FormatFixed(double value, int decimals, int significantDigits = 15);

// A plain decimal number with '.' as decimal mark (optional sign and exponent, surrounding blanks).
bool ParsePlainNumber(const std::string& text, double& value);

// The user's separators; when the locale gives the same text for both, "." and "," are used.
struct NumberSeparators {
    std::string Decimal = ".";
    std::string Thousands = ",";
    static NumberSeparators Resolve(const std::string& decimal, const std::string& thousands);
};

// Replaces the decimal separator by '.', removes the thousands separator, then parses a plain number.
// The thousands separator is taken only between groups of three digits before the decimal mark, the
// first group of one to three digits ("1,234,567"); anywhere else ("0,08", "1,23") it is no number.
bool ParseNumber(const std::string& text, const NumberSeparators& separators, double& value);

// A number in an edit the program filled: its own form ("0.1767") first, then as the user types it.
// Where the user's thousands separator is a point, ParseNumber alone reads "0.1767" as 1767.
bool ParseEditNumber(const std::string& text, const NumberSeparators& separators, double& value);

// ---- parameter registry ----------------------------------------------------------------------

enum class ParamForm { None, ProjectForm, SetupDialog };

// An edit control showing one parameter; the windows provide it.
class IParamEdit {
public:
    virtual ~IParamEdit() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

enum class EditLookup { Found, NotFound, NotAnEdit };

// Finds a named control on a form; the windows provide it.
class IParamEditLocator {
public:
    virtual ~IParamEditLocator() = default;
    virtual EditLookup Find(ParamForm form, const std::string& name, IParamEdit*& edit) = 0;
};

struct FactoryDefault {
    float DefaultValue;
    float Min;
    float Max;
    float Scale;
};

// The factory table; n in 1..93.
const FactoryDefault& FactoryParameter(int n);

struct Parameter {
    bool Registered = false;
    float DefaultValue = 0, Min = 0, Max = 0, Scale = 1;
    std::string DefaultText;
    float Value = 0;
    ParamForm Form = ParamForm::None;
    std::string EditName;
    IParamEdit* Edit = nullptr;
};

using ErrorHandler = std::function<void(const std::string& message)>;

// The 93 numbered parameters. Set-up errors go to the error handler (the program ends there).
class ParameterRegistry {
public:
    ParameterRegistry();

    // Registers every parameter of the factory table, in the fixed order; false after the first error.
    bool InitParameters(const ErrorHandler& onError, IParamEditLocator* locator = nullptr);

    bool New_Prm(int n, float defaultValue, float min, float max, float scale, ParamForm form,
                 const std::string& editName);
    // A curve group of method type `type`; edit names from `pattern` counting down from `start` by `step`.
    bool New_Prm_Efficiency(int type, const std::string& pattern, int start, int step);
    // A duty-cycle group starting at 16 (time) or 26 (flow), defaults from duty row `row`.
    bool New_Prm_Flow(int firstIndex, int row);

    bool IsInitialized() const { return initialized_; }
    const Parameter* Param(int n) const;
    float ParamValue(int n) const;
    void SetParamValue(int n, float value);
    float ParamMin(int n) const;
    float ParamMax(int n) const;
    int ParamDecimals(int n) const;
    std::string ParamText(int n) const;
    std::string ParamDefaultText(int n) const;

    IParamEdit* Edit(int n) const;
    double EditValue(int n, double fallback) const;
    void ShowParam(int n);
    void ShowParamDefault(int n);
    void ShowDutyDefault(int n, int row);

private:
    bool Fail(const std::string& message, int n = 0);

    std::array<Parameter, kParamCount + 1> params_{};
    ErrorHandler onError_;
    IParamEditLocator* locator_ = nullptr;
    bool initialized_ = false;
};

// Project-form edit name of parameter n: "A1" followed by n in two digits.
std::string ProjectEditName(int n);

} // namespace Parameters
