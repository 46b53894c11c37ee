#pragma once

#include <QStringList>

// Runs one command line (without the program name); returns the exit code.
int RunCli(const QStringList& args);
