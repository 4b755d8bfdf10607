#pragma once

// The destructive-command patterns a call's command is checked against,
// each firing once per project. The patterns and their memory come with
// the conversation safety checks, which install them here; this stand-in,
// installed until then, matches nothing. Main thread.

#include <optional>
#include <string>

#include "agent/core/InstalledSlot.h"
#include "base/UUID.h"

namespace vorlix {

class AgentDestructiveVerbs : public InstalledSlot<AgentDestructiveVerbs> {
 public:
  struct Pattern {
    std::string id;
    std::string label;
    std::string regex;
    friend bool operator==(const Pattern&, const Pattern&) = default;
  };

  virtual ~AgentDestructiveVerbs() = default;

  // The first pattern, in table order, the call's command matches that has
  // not fired yet for the project; `record` marks it fired.
  virtual std::optional<Pattern> firstMatch(const std::string& /*toolName*/, const std::string& /*inputJSON*/,
                                            const std::optional<UUID>& /*projectId*/, bool /*record*/) {
    return std::nullopt;
  }
};

}  // namespace vorlix
