#pragma once

// The detailed estimate's two program settings ("Detailed estimate" and its part-load switch)
// between the store, the Program Setup model and the settings variables.

class Session;
struct SetupModel;

// Reads both settings into the variables, and into the Setup model when `intoDialog`.
void LoadDetailedSettings(Session& session, bool intoDialog);
// Takes the Setup model's choice; writes only what differs from `shown` (all without it).
void SaveDetailedSettings(Session& session, const SetupModel* shown);
