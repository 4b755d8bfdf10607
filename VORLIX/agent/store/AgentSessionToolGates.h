#pragma once

// The per-chat opt-ins of the tools that run page scripts. Besides the
// ordinary approval, such a tool works in a chat only once a call of it
// there carried its flag set to true; until then it answers with a gate
// result that tells the model how to ask. Calls made without a chat share
// one set of grants. Kept in memory only: a new run starts with none.
// Main thread; made on first use from any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "agent/tools/AgentToolRunner.h"
#include "base/UUID.h"

namespace vorlix {

class AgentSessionToolGates {
 public:
  // Named by the input key that grants it.
  enum class Flag : std::uint8_t {
    // "allow_eval": browser_eval_js and browser_repl.
    allowEval,
    // "allow_init_script": browser_init_script, except a call that clears.
    allowInitScript,
    // "allow_handle_eval": browser_handle_eval.
    allowHandleEval,
  };

  static std::string_view rawValue(Flag flag);
  static std::optional<Flag> flagFromRaw(std::string_view raw);

  static AgentSessionToolGates& shared();

  std::map<std::optional<UUID>, std::set<Flag>> flags;

  void grant(Flag flag, const std::optional<UUID>& sessionId);
  bool isGranted(Flag flag, const std::optional<UUID>& sessionId) const;
  // Every flag of the chat.
  void revoke(const UUID& sessionId);

  // The error result of a call whose flag is missing: one line of JSON
  // with sorted keys "flag", "hint", "ok", "reason" and "tool".
  static AgentToolRunner::Result gateResult(Flag flag, std::string_view toolName);

  // A tool's gate, after its own checks of its input: the input's flag set
  // to true grants it first; then nothing when the chat holds the grant
  // (the tool runs), else the gate result. A browser_init_script call with
  // "clear" true passes without a grant.
  std::optional<AgentToolRunner::Result> gate(Flag flag, std::string_view toolName, const nlohmann::json& input,
                                              const std::optional<UUID>& sessionId);
};

}  // namespace vorlix
