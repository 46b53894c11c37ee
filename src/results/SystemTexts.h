#pragma once

// How a system and the project are named and described in words: the texts that the project
// form's pages, the systems tree, the results and the report share.

#include <QString>

class Session;

// System k's name, or "<No Name>: " and k in at least three digits (<No Name>: 007).
QString SystemDisplayName(const Session& session, int k);
// The project name, or "Project: <No Name>".
QString ProjectDisplayName(const Session& session);

// "HP", or "kW" when the project uses metric power.
QString GetPowerUnits(const Session& session);
// "ft.wg.", or "kPa" in metric units.
QString GetPressureUnits(const Session& session);

// "Fan System", "Pump System", "Cooling Tower System"; "N/A" for an invalid k or unknown type.
QString GetSystemType(const Session& session, int k);
// The flow-control item text of a fan or pump; "Bypass" for a cooling tower or an invalid k;
// empty when no item carries the system's code.
QString GetSystemFlowControl(const Session& session, int k);
// The catalog number, or "N/A" when k is invalid or the number is empty.
QString GetSystemCatalogNumber(const Session& session, int k);
// The incentive unit item of the system ("$/HP", "$/system"); empty when none fits.
QString GetSystemMotorPowerRebatePer(const Session& session, int k);
// The voltage item at the system's voltage class index; empty when none fits or k is invalid.
QString GetSystemVoltage(const Session& session, int k);
// GetSystemVoltage as a number; 0 when it is empty.
double GetSystemVoltageValue(const Session& session, int k);
