#pragma once

// File dialog filters as Qt's dialogs take them. The filters themselves are built in the
// "description|pattern|" form that travels between this program and the Windows one
// (results/ResultsFiles.h).

#include "results/ResultsFiles.h"

#include <QString>

// "Energy Files (*.KRVLEProj)|*.KRVLEProj|" as Qt's "Energy Files (*.KRVLEProj)"; several
// entries are joined by ";;".
QString QtNameFilter(const QString& filter);
