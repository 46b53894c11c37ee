#pragma once

// The desktop's calculator program.

#include <QString>

#include <functional>

// Finds a program by name on the search path; gives its full path, or an empty text.
using ExecutableFinder = std::function<QString(const QString& name)>;

// On Windows "calc.exe"; elsewhere the first of the usual desktop calculators that is
// installed, or an empty text when there is none.
QString FindCalculator(const ExecutableFinder& find);

// The finder of the running system.
QString FindExecutableOnPath(const QString& name);
