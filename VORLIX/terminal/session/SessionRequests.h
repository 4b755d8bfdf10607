#pragma once

// The saved sessions' requests as JSON objects, for the test control's
// "panes" command:
//
//   {"op":"saveNamedSession","name":N}  → {"id":UUID} or {"none":true}
//   {"op":"sessions"}                   → {"named":[...],"auto":...} as stored
//   {"op":"restoreSession","id":UUID}   → {"restored":bool}, a named session
//                                          or the automatic one
//   {"op":"autosave","force":bool}      → {"savedAt":number or null}
//
// Main thread.

#include <optional>

#include <nlohmann/json.hpp>

namespace vorlix {

class SessionStore;

// None for a request of another op; a bad one is answered with
// {"error":{"code":"bad_request","message":…}}.
std::optional<nlohmann::json> answerSessionRequest(SessionStore& store, const nlohmann::json& request);

}  // namespace vorlix
