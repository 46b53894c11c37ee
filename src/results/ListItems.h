#pragma once

// The fixed lists of the program with the codes their items carry: the windows fill their
// drop-down lists from here and the headless texts read the same items, so a system's codes
// always name the text the person picked.

#include "settings/ProgramSetupSettings.h"

#include <QString>

#include <vector>

// AppType codes.
enum AppTypeCode : int { atFan = 0, atPump = 1, atCoolingTower = 2 };

// FlowControl codes: 0 is the inlet vane of a fan and the throttling valve of a pump.
enum FlowControlCode : int {
    fcInletVaneOrValve = 0,
    fcOutletDamper = 1,
    fcCustom1 = 2,
    fcCustom2 = 3,
    fcNone = 4, // across the line
};

// IncentiveUnit codes.
enum IncentiveUnitCode : int { iuPerPowerUnit = 0, iuPerSystem = 1 };

struct ListItem {
    QString Text;
    int Data = 0;
};
using ListItems = std::vector<ListItem>;

// The first index whose item carries `data`; -1 for data -1 or no match.
int IndexOfItemData(const ListItems& items, int data);
// The item's text, or the fallback for an index outside the list.
QString ItemTextAt(const ListItems& items, int index, const QString& fallback = {});
QString ItemTextOfData(const ListItems& items, int data, const QString& fallback = {});

// "Fan", "Pump", "Cooling Tower" carrying their AppType.
ListItems ApplicationItems();
// Fans: "None (Across-the-Line)", "Inlet Vane", "Outlet Damper", then the two custom methods.
ListItems FanFlowControlItems(const CustomMethodTexts& custom);
// Pumps: "None (Across-the-Line)", "Throttling Valve", then the two custom methods.
ListItems PumpFlowControlItems(const CustomMethodTexts& custom);
// The flow-control list of an application with the session's custom titles; a cooling tower has none.
ListItems FlowControlItems(const Session& session, int appType);
// "208", "240", "480"; a system stores the item index, which is also the data.
ListItems VoltageClassItems();
// "$/HP" (per power unit) and "$/system" in the session's currency and power unit.
ListItems IncentiveUnitItems(const IncentiveUnitCaptions& texts);
ListItems IncentiveUnitItems(const Session& session);
// "KW", "KVA": a system stores the item index as its DemandUnit.
ListItems DemandUnitItems();
