#pragma once

#include "engine/EnergyModel.h"

// The 20 HP fan with an outlet damper of the worked example: motor 95 %, the default duty cycle,
// 24 h x 7 d x 52 w at 0.10 per kWh, a 3000 drive. Known results: present 100,051.91 kWh and
// 10,004.80, drive 30,315.98 kWh and 3,028.33, payback 0.43 years.
inline void MakeWorkedExampleFan(EnergySystem& s) {
    s.SetAppType(0);
    s.SetFlowControl(1);
    s.SetMotorHp(20);
    s.SetMotorEfficiency(95);
    s.SetHoursPerDay(24);
    s.SetDaysPerWeek(7);
    s.SetWeeksPerYear(52);
    s.SetUtilityRate(0.1f);
    s.SetAltRate(0.1f);
    s.SetDriveCost(3000);
}
