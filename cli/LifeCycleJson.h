#pragma once

// The "lifeCycle" object of `results --json`: the values used and the life-cycle figures of every
// system and of the project, with their yearly tables.

class JsonWriter;
class Session;

void WriteLifeCycle(JsonWriter& w, Session& session);
