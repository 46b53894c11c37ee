#pragma once

// The calculation engine's data model: one system's inputs (EnergySystem), its calculation
// (SystemAnalysis) and the project of up to 250 systems (ProjectAnalysis).

#include "engine/EnergySystem.h"
#include "engine/ProjectAnalysis.h"
#include "engine/SystemAnalysis.h"
