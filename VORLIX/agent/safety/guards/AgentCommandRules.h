#pragma once

// The user's allow and deny rules for the shell commands of tool calls.
// The rules come with the outside coding agents' settings, which install
// them here; this stand-in, installed until then, holds no rules, so it
// never decides and no call is cleared or denied by a rule. Main thread.

#include <optional>
#include <string>
#include <string_view>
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

  // One top-level part unwrapped: the simple command's words, whether a
  // wrapper ("sudo", "env", "timeout" …) was taken off, and the command
  // lines hidden inside ("bash -c …", "eval …", "env -S …", here-strings).
  struct Unwrapped {
    std::vector<std::string> words;
    bool wrapped = false;
    std::vector<std::string> nested;
    friend bool operator==(const Unwrapped&, const Unwrapped&) = default;
  };
  struct StrippedGrouping {
    std::string text;
    int openings = 0;
    int closings = 0;
    friend bool operator==(const StrippedGrouping&, const StrippedGrouping&) = default;
  };

  virtual ~AgentCommandRules() = default;

  // The shell command a call would run: "command" of the command tools,
  // "text" of send_keys and pane_type, a terminal schedule's "body"; none
  // for other tools, input that is no object, or a value that is no text.
  static std::optional<std::string> commandText(std::string_view toolName, std::string_view inputJSON);
  // The simple commands of a line, nested ones too, each its words joined
  // by single spaces.
  static std::vector<std::string> segments(std::string_view commandLine);
  // Appends the word lists of the line's simple commands, following nested
  // command lines up to depth 3.
  static void collectSegments(std::string_view commandLine, int depth, std::vector<std::vector<std::string>>& into);
  // Each $'…' span rewritten as a plain single-quoted word.
  static std::string decodeANSICQuotes(std::string_view commandLine);
  // The parts between ";", line feeds, pipes and "&"/"&&"/"||", trimmed;
  // strict gives none at a substitution, a backquote or an open quote.
  static std::optional<std::vector<std::string>> splitTopLevel(std::string_view commandLine, bool strict);
  static StrippedGrouping stripGrouping(std::string_view part);
  static Unwrapped unwrapCommand(std::string_view part);

  // None: no rule decides.
  virtual std::optional<Decision> check(const std::string& /*toolName*/, const std::string& /*inputJSON*/,
                                        const std::optional<UUID>& /*projectId*/) {
    return std::nullopt;
  }
  virtual std::vector<Rule> allowRules() const { return {}; }
};

}  // namespace vorlix
