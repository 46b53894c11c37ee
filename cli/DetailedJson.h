#pragma once

// The detailed estimate in `results --json`: a "detailed" object per system and one for the project,
// written only while the detailed estimate is on.

class JsonWriter;
class Session;
class SystemAnalysis;

void WriteDetailedSystem(JsonWriter& w, Session& session, SystemAnalysis& system);
void WriteDetailedProject(JsonWriter& w, Session& session);
