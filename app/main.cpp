// Until the desktop windows exist, the program prints the estimate of a sample fan system.
#include "engine/Default.h"
#include "engine/DefaultCurves.h"
#include "engine/KelEnergy.h"

#include <cstdio>
#include <iostream>

int main() {
    TKelEnergyProjectAnalysis project;
    KelEnergy::ApplyStartupDefaults(project);
    Default::TDefaultParameters params;
    if (!params.InitParameters([](const std::string& message) { std::cerr << message << '\n'; })) return 1;
    const Default::TEfficiencyContext curves{&project, &params, nullptr, nullptr, {}};
    for (int type : Default::kLoadOrder) Default::ApplyEfficiency(curves, type, Default::esFactory);

    project.SetSystemCount(1);
    TKelEnergySystemAnalysis& fan = *project.System(1);
    fan.SetSystemName("Supply fan");
    fan.SetAppType(0);
    fan.SetFlowControl(1); // outlet damper
    fan.SetMotorHp(20);
    fan.SetMotorEfficiency(95);
    fan.SetHoursPerDay(24);
    fan.SetDaysPerWeek(7);
    fan.SetWeeksPerYear(52);
    fan.SetUtilityRate(0.1f);
    fan.SetDriveCost(3000);
    project.ReloadSystem(1);

    std::printf("Korvale Vantoro - sample estimate: 20 HP fan, outlet damper, %d hours/year\n",
                fan.AnnualHours());
    std::printf("%-24s %16s %16s\n", "", "Outlet Damper", "Drive");
    std::printf("%-24s %16.2f %16.2f\n", "Annual energy (kWh)", fan.AnnualEnergy(3), fan.AnnualEnergy(1));
    std::printf("%-24s %16.2f %16.2f\n", "Annual cost ($)", fan.AnnualCost(3), fan.AnnualCost(1));
    std::printf("Energy savings: %.2f kWh/year\n", fan.EnergySavings(3));
    std::printf("Cost savings:   %.2f $/year\n", fan.CostSavings(3));
    std::printf("Payback:        %.2f years\n", fan.Payback(3));
    return 0;
}
