#pragma once

// Where a report or a workbook is written: targets that are refused, and a finished temporary file
// put in its place as one step.

#include <QString>

class QTemporaryFile;

// Why `path` must not be replaced by an output (a link, a folder, a device); empty when it may.
QString OutputTargetProblem(const QString& path);

// Puts the finished `temp` in place of `path`, readable as any file the person makes. On failure
// `error` says why and the temporary file goes away with its object.
bool PutInPlace(QTemporaryFile& temp, const QString& path, QString& error);
