/*
 * Converts a tool-policy entry and its unlock scope to and from JSON, writing a scope as a word
 * and refusing unknown words on reading.
 */
#include <array>
#include <string>

#include "agent/model/RecordFields.h"
#include "agent/safety/policy/AgentToolPolicy.h"

namespace vorlix {

using namespace record_fields;

namespace {

// A word's index is the enumerator's value in both directions, so this order must follow
// UnlockScope's.
constexpr std::array<std::string_view, 2> unlock_scope_words{"persistent", "session"};

}  // namespace

void to_json(nlohmann::json& json, AgentToolPolicy::UnlockScope scope) {
  json = std::string(unlock_scope_words[static_cast<std::size_t>(scope)]);
}

void from_json(const nlohmann::json& json, AgentToolPolicy::UnlockScope& scope) {
  const std::string word = Value<std::string>::read(json);
  for (std::size_t index = 0; index < unlock_scope_words.size(); ++index) {
    if (unlock_scope_words[index] == word) {
      scope = static_cast<AgentToolPolicy::UnlockScope>(index);
      return;
    }
  }
  // Thrown as the library's own error type, so code that catches its exceptions also catches an
  // unknown word such as "forever".
  throw nlohmann::json::type_error::create(302, "not an unlock scope: " + json.dump(), &json);
}

void to_json(nlohmann::json& json, const AgentToolPolicy::Entry& entry) {
  json = nlohmann::json::object();
  put(json, "unlock", entry.unlock);
  put(json, "denyReason", entry.denyReason);
  put(json, "alwaysPrompt", entry.alwaysPrompt);
}

void from_json(const nlohmann::json& json, AgentToolPolicy::Entry& entry) {
  requireObject(json);
  // Built whole before it is assigned, so a member that fails to read leaves the entry as it was.
  entry = AgentToolPolicy::Entry{.unlock = optional<AgentToolPolicy::UnlockScope>(json, "unlock"),
                                 .denyReason = optional<std::string>(json, "denyReason"),
                                 .alwaysPrompt = optional<bool>(json, "alwaysPrompt")};
}

}  // namespace vorlix
