#pragma once

// The user's allow and deny rules for the shell commands of tool calls.
// The rules come with the outside coding agents' settings, which install
// them here; this stand-in, installed until then, holds no rules, so it
// never decides and no call is cleared or denied by a rule. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "agent/core/InstalledSlot.h"
#include "base/UUID.h"

namespace vorlix {

class AgentCommandRules : public InstalledSlot<AgentCommandRules> {
 public:
  enum class Verdict { allow, deny };
  struct Decision {
    Verdict verdict = Verdict::deny;
    // For a deny: "Blocked by command rule: " and the rule.
    std::string message;
    friend bool operator==(const Decision&, const Decision&) = default;
  };
  struct Rule {
    std::string pattern;
    std::string note;
    friend bool operator==(const Rule&, const Rule&) = default;
  };

  virtual ~AgentCommandRules() = default;

  // None: no rule decides.
  virtual std::optional<Decision> check(const std::string& /*toolName*/, const std::string& /*inputJSON*/,
                                        const std::optional<UUID>& /*projectId*/) {
    return std::nullopt;
  }
  virtual std::vector<Rule> allowRules() const { return {}; }
};

}  // namespace vorlix
