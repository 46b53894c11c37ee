#pragma once

// Where a report or a workbook is written: the targets that are refused.

#include <QString>

// Why `path` must not be replaced by an output (a link, a folder, a device); empty when it may.
QString OutputTargetProblem(const QString& path);
