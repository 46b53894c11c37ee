#include "results/ListItems.h"

#include "settings/VarG5.h"

int IndexOfItemData(const TListItems& items, int data) {
    if (data == -1) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Data == data) return static_cast<int>(i);
    return -1;
}

QString ItemTextAt(const TListItems& items, int index, const QString& fallback) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return fallback;
    return items[static_cast<size_t>(index)].Text;
}

QString ItemTextOfData(const TListItems& items, int data, const QString& fallback) {
    return ItemTextAt(items, IndexOfItemData(items, data), fallback);
}

TListItems ApplicationItems() {
    return {{QStringLiteral("Fan"), atFan},
            {QStringLiteral("Pump"), atPump},
            {QStringLiteral("Cooling Tower"), atCoolingTower}};
}

TListItems FanFlowControlItems(const TCustomMethodNames& custom) {
    return {{QStringLiteral("None (Across-the-Line)"), fcNone},
            {QStringLiteral("Inlet Vane"), fcInletVaneOrValve},
            {QStringLiteral("Outlet Damper"), fcOutletDamper},
            {custom.Custom1, fcCustom1},
            {custom.Custom2, fcCustom2}};
}

TListItems PumpFlowControlItems(const TCustomMethodNames& custom) {
    return {{QStringLiteral("None (Across-the-Line)"), fcNone},
            {QStringLiteral("Throttling Valve"), fcInletVaneOrValve},
            {custom.Custom1, fcCustom1},
            {custom.Custom2, fcCustom2}};
}

TListItems FlowControlItems(const Session& session, int appType) {
    switch (appType) {
    case atFan:
        return FanFlowControlItems(CustomMethodNames(session));
    case atPump:
        return PumpFlowControlItems(CustomMethodNames(session));
    default:
        return {};
    }
}

TListItems VoltageClassItems() {
    return {{QStringLiteral("208"), 0}, {QStringLiteral("240"), 1}, {QStringLiteral("480"), 2}};
}

TListItems IncentiveUnitItems(const TIncentiveUnitTexts& texts) {
    return {{texts.PerPowerUnit, iuPerPowerUnit}, {texts.PerSystem, iuPerSystem}};
}

TListItems IncentiveUnitItems(const Session& session) {
    return IncentiveUnitItems(IncentiveUnitTexts(session));
}

TListItems DemandUnitItems() {
    return {{QStringLiteral("KW"), 0}, {QStringLiteral("KVA"), 1}};
}
