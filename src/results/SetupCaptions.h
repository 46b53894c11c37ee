#pragma once

// Captions of Program Setup labels that the results and the report repeat.

#include <QString>

namespace SetupCaptions {

inline const QString Co2Label =
    QStringLiteral("Calculate Carbon Dioxide (CO2) savings based on electricity produced from:");
inline const QString WeightLabelTons = QStringLiteral("Ton(s)");

} // namespace SetupCaptions
