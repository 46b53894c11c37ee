#pragma once

// Opening a project file without windows, as the desktop Open command does, and bringing the
// project-wide utility values of the project into a system before it is calculated.

#include "files/ProjectFile.h"

#include <QByteArray>
#include <QString>

class Session;

struct OpenResult {
    bool ok = false;
    ReadResult read;          // the failed read, if one failed
    bool invalidType = false; // checked, but the project type is neither 0 nor 1: nothing loaded
    QString message;          // the text of the box shown, or a short reason for a failure without one
};

// Check pass, the project-type test, then the load pass; boxes go through the session's messages.
// A failed check or a refused type loads nothing: the project's systems, customer data and file
// name stay as they were.
OpenResult OpenProject(Session& session, const QString& path);
// The same on the bytes of a file, which gets no name.
OpenResult OpenProjectData(Session& session, const QByteArray& bytes);

// The customer and utility data of the file just read into the project data and parameters.
void LoadCustomerInfo(Session& session);

// The utility values of the project (rates, demand charge and rebate, demand unit, project
// rebate) as a calculation of system k uses them: in a multi-system project they apply to every
// system.
void ApplyProjectUtilityValues(Session& session, int k);
