#pragma once

// The JSON form of the project records. Every field is keyed by its name;
// an optional field without a value is left out, and reads as absent when
// missing or null. A value of the wrong type, an unknown kind or a broken
// workspace or run action fails the whole record; keys that are no field
// are ignored. Identifiers are written upper-case and read in either case;
// dates follow the running coder's strategy.

#include <nlohmann/json.hpp>

#include "terminal/windows/TerminalProject.h"

namespace vorlix {

void to_json(nlohmann::json& json, ProjectKind kind);
void from_json(const nlohmann::json& json, ProjectKind& kind);
void to_json(nlohmann::json& json, const RunAction& action);
void from_json(const nlohmann::json& json, RunAction& action);
void to_json(nlohmann::json& json, const ProjectWorkspace& workspace);
void from_json(const nlohmann::json& json, ProjectWorkspace& workspace);
void to_json(nlohmann::json& json, const TerminalProject& project);
void from_json(const nlohmann::json& json, TerminalProject& project);

}  // namespace vorlix
