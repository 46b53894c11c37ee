#pragma once

#include <QStringList>

// `vantoro-cli duty-cycle LOG --time COLUMN --value COLUMN --kind flow|speed|value ...`: the ten
// time shares counted from a trend log, and what was read; returns the exit code.
int RunDutyCycle(const QStringList& args);
