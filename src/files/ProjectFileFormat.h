#pragma once

// The names that writer and reader share: sections, system item keys, value limits.

#include "engine/EnergySystem.h"
#include "engine/ParameterRegistry.h"

#include <array>
#include <string_view>

namespace ProjectFile {

enum class Section {
    None, // before the first header
    FileInfo,
    Project,
    Power,
    CurrencyMode,
    CustomCurrency,
    DimensionMode,
    Co2Mode,
    Co2Title,
    Cfp01,
    Cfp02,
    Cfp03,
    Cfpc1,
    DriveEfficiency,
    ProjectType,
    Contact,
    Company,
    Title,
    Address,
    City,
    State,
    Zip,
    Country,
    TelArea,
    TelNum,
    FaxNum,
    Email,
    Custom1Selected,
    Custom2Selected,
    Custom1Title,
    Custom2Title,
    OutletDamperCurve,
    InletVaneCurve,
    ThrottlingValveCurve,
    Custom1Curve,
    Custom2Curve,
    ItemStart,
    ItemEnd,
    // Older layout.
    Application,
    Info,
    DataEnergySaver,
    Incentive,
    Co2Weight,
};

struct SectionName {
    Section section;
    std::string_view name;
};

inline constexpr std::array<SectionName, 42> kSections{{
    {Section::FileInfo, "FILE INFO"},
    {Section::Project, "PROJECT"},
    {Section::Power, "POWER"},
    {Section::CurrencyMode, "CURRENCY MODE"},
    {Section::CustomCurrency, "CUSTOM CURRENCY"},
    {Section::DimensionMode, "DIMENSION MODE"},
    {Section::Co2Mode, "CARBON FOOTPRINT MODE"},
    {Section::Co2Title, "CARBON FOOTPRINT TITLE"},
    {Section::Cfp01, "CFP01"},
    {Section::Cfp02, "CFP02"},
    {Section::Cfp03, "CFP03"},
    {Section::Cfpc1, "CFPC1"},
    {Section::DriveEfficiency, "DRIVE EFFICIENCY"},
    {Section::ProjectType, "PROJECT-TYPE"},
    {Section::Contact, "CONTACT"},
    {Section::Company, "COMPANY"},
    {Section::Title, "TITLE"},
    {Section::Address, "ADDRESS"},
    {Section::City, "CITY"},
    {Section::State, "STATE"},
    {Section::Zip, "ZIP"},
    {Section::Country, "COUNTRY"},
    {Section::TelArea, "TEL-AREA"},
    {Section::TelNum, "TELNUM"},
    {Section::FaxNum, "FAXNUM"},
    {Section::Email, "EMAIL"},
    {Section::Custom1Selected, "CUSTOM1 EFFICIENCY SELECTED"},
    {Section::Custom2Selected, "CUSTOM2 EFFICIENCY SELECTED"},
    {Section::Custom1Title, "CUSTOM1 TITLE"},
    {Section::Custom2Title, "CUSTOM2 TITLE"},
    {Section::OutletDamperCurve, "OUTLET DAMPER EFFICIENCY"},
    {Section::InletVaneCurve, "INLET VANE EFFICIENCY"},
    {Section::ThrottlingValveCurve, "THROTTLING VALVE EFFICIENCY"},
    {Section::Custom1Curve, "CUSTOM1 EFFICIENCY"},
    {Section::Custom2Curve, "CUSTOM2 EFFICIENCY"},
    {Section::ItemStart, "SYSTEM ITEM START"},
    {Section::ItemEnd, "SYSTEM ITEM END"},
    {Section::Application, "APPLICATION"},
    {Section::Info, "INFO"},
    {Section::DataEnergySaver, "DATA ENERGY SAVER"},
    {Section::Incentive, "INCENTIVE"},
    {Section::Co2Weight, "CARBON FOOTPRINT WEIGHT"},
}};

inline constexpr std::string_view SectionHeaderName(Section s) {
    for (const auto& entry : kSections)
        if (entry.section == s) return entry.name;
    return {};
}

// The sections of the CO2 factors, by CO2 source: coal, natural gas, oil, user defined.
inline constexpr std::array<Section, Energy::kCo2Sources> kCo2FactorSections{Section::Cfp01, Section::Cfp02,
                                                                             Section::Cfp03, Section::Cfpc1};

// The five curves in the order of their sections, with their first parameter and method type.
struct CurveSection {
    Section section;
    const char* error; // the reader's message for a list that does not read
    int firstParam;
    int type;
};
inline constexpr std::array<CurveSection, 5> kCurves{{
    {Section::OutletDamperCurve, "OUTLET DAMPER EFFICIENCY ERROR", 42, Parameters::mtOutletDamper},
    {Section::InletVaneCurve, "INLET VANE EFFICIENCY ERROR", 52, Parameters::mtInletVane},
    {Section::ThrottlingValveCurve, "THROTTLING VALVE EFFICIENCY ERROR", 62, Parameters::mtThrottlingValve},
    {Section::Custom1Curve, "CUSTOM1 EFFICIENCY ERROR", 72, Parameters::mtCustom1},
    {Section::Custom2Curve, "CUSTOM2 EFFICIENCY ERROR", 82, Parameters::mtCustom2},
}};

// The keys of a system item, in the order the writer writes them.
enum class Key {
    APP,
    ATP,
    MHR,
    FLW,
    MHP,
    MEF,
    MVL,
    MFL,
    UNM,
    URT,
    ART,
    DCH,
    DMR,
    CHU,
    BYR,
    CAT,
    SPR,
    NSY,
    INC,
    URB,
    ASD,
    ASC,
    PRS,
    FTC,
    DTC,
    HPD,
    DPW,
    WPY,
    HSL,
    HPY,
    URI,
    UMR,
    DME,
    UMI,
    URP,
    FPL,
};

inline constexpr std::array<std::string_view, 36> kKeyNames{
    "APP", "ATP", "MHR", "FLW", "MHP", "MEF", "MVL", "MFL", "UNM", "URT", "ART", "DCH",
    "DMR", "CHU", "BYR", "CAT", "SPR", "NSY", "INC", "URB", "ASD", "ASC", "PRS", "FTC",
    "DTC", "HPD", "DPW", "WPY", "HSL", "HPY", "URI", "UMR", "DME", "UMI", "URP", "FPL"};

inline constexpr std::string_view KeyName(Key k) {
    return kKeyNames[static_cast<size_t>(k)];
}

inline constexpr int kMaxItems = 250;
// NSY: identical systems of one item; 0 keeps a placeholder whose totals are 0.
inline constexpr int kMaxQuantity = 250;
inline constexpr int kMaxItemKeys = 36; // accepted keys per item; the writer's items have 34
inline constexpr int kListFields = 10;

// Cuts of the texts read, to what their edits take.
inline constexpr int kSystemNameLength = 45;
inline constexpr int kCatalogNumberLength = 45;
inline constexpr int kUtilityNameLength = 45;
inline constexpr int kPointLabelLength = 32767; // the label combos' edits keep the default limit
inline constexpr int kCustomCurrencyLength = 5;
inline constexpr int kCo2TitleLength = 60;
inline constexpr int kCustomTitleLength = 30;

} // namespace ProjectFile
