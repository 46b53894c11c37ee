#pragma once

// Captions of Program Setup labels that the results and the report repeat.

#include <QString>

namespace SetupCaptions {

inline const QString Co2Label =
    QStringLiteral("Calculate Carbon Dioxide (CO2) savings based on electricity produced from:");
inline const QString Cfp01 = QStringLiteral("Coal");
inline const QString Cfp02 = QStringLiteral("Natural Gas");
inline const QString Cfp03 = QStringLiteral("Oil");
inline const QString Cfp04 = QStringLiteral("User defined");
inline const QString WeightLabelTons = QStringLiteral("Ton(s)");

} // namespace SetupCaptions
