#include "results/ListItems.h"

#include "settings/Session.h"

int IndexOfItemData(const ListItems& items, int data) {
    if (data == -1) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Data == data) return static_cast<int>(i);
    return -1;
}

QString ItemTextAt(const ListItems& items, int index, const QString& fallback) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return fallback;
    return items[static_cast<size_t>(index)].Text;
}

QString ItemTextOfData(const ListItems& items, int data, const QString& fallback) {
    return ItemTextAt(items, IndexOfItemData(items, data), fallback);
}

ListItems ApplicationItems() {
    return {{QStringLiteral("Fan"), atFan},
            {QStringLiteral("Pump"), atPump},
            {QStringLiteral("Cooling Tower"), atCoolingTower}};
}

ListItems FanFlowControlItems(const CustomMethodTexts& custom) {
    return {{QStringLiteral("None (Across-the-Line)"), fcNone},
            {QStringLiteral("Inlet Vane"), fcInletVaneOrValve},
            {QStringLiteral("Outlet Damper"), fcOutletDamper},
            {custom.Custom1, fcCustom1},
            {custom.Custom2, fcCustom2}};
}

ListItems PumpFlowControlItems(const CustomMethodTexts& custom) {
    return {{QStringLiteral("None (Across-the-Line)"), fcNone},
            {QStringLiteral("Throttling Valve"), fcInletVaneOrValve},
            {custom.Custom1, fcCustom1},
            {custom.Custom2, fcCustom2}};
}

ListItems FlowControlItems(const Session& session, int appType) {
    switch (appType) {
    case atFan:
        return FanFlowControlItems(CustomMethodNames(session));
    case atPump:
        return PumpFlowControlItems(CustomMethodNames(session));
    default:
        return {};
    }
}

ListItems VoltageClassItems() {
    return {{QStringLiteral("208"), 0}, {QStringLiteral("240"), 1}, {QStringLiteral("480"), 2}};
}

ListItems IncentiveUnitItems(const IncentiveUnitCaptions& texts) {
    return {{texts.PerPowerUnit, iuPerPowerUnit}, {texts.PerSystem, iuPerSystem}};
}

ListItems IncentiveUnitItems(const Session& session) {
    return IncentiveUnitItems(IncentiveUnitTexts(session));
}

ListItems DemandUnitItems() {
    return {{QStringLiteral("KW"), 0}, {QStringLiteral("KVA"), 1}};
}
