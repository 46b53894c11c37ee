#pragma once

#include <QStringList>

// `vantoro-cli update-check [--settings PATH] [--timeout SECONDS]`: the update check without the window,
// through the configured proxy; returns the exit code.
int RunUpdateCheck(const QStringList& args);
