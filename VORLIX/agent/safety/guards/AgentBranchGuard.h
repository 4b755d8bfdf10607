#pragma once

// The protected-branch guard of shell and git calls: a call that would
// change a protected branch needs a second confirmation, held as a ticket
// per call. The guard that checks branches is installed by its own part of
// the application; this one, installed until then, holds no tickets, runs
// no gate check and unlocks nothing. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/core/InstalledSlot.h"
#include "agent/safety/guards/AgentGitInvocation.h"
#include "base/Date.h"
#include "base/IcuRegex.h"
#include "base/UUID.h"

namespace vorlix {

class AgentBranchGuard : public InstalledSlot<AgentBranchGuard> {
 public:
  // A call's confirmation on a protected branch.
  struct Ticket {
    UUID id;
    std::string toolCallId;
    UUID messageId;
    std::string branch;
    std::string reason;
    std::optional<Date> firstConfirmedAt;
    std::optional<Date> secondConfirmedAt;
    Date issuedAt;
    friend bool operator==(const Ticket&, const Ticket&) = default;
  };
  // The state of a call's branch check, for the input it checked.
  struct GateCheck {
    std::string inputJSON;
    bool isChecking = false;
    friend bool operator==(const GateCheck&, const GateCheck&) = default;
  };
  using WorkingDirectory = std::function<std::optional<std::string>()>;

  // A label and its case-insensitive expression, which lets global git
  // options stand between "git" and the subcommand.
  struct LabelledPattern {
    std::string label;
    IcuRegex regex;
  };

  virtual ~AgentBranchGuard() = default;

  // The label of the first destructive kind the calls hold, in the order
  // "git push --force", "git push origin", "git reset --hard",
  // "git clean -fd", "git push"; none for calls that destroy nothing.
  static std::optional<std::string> classifyGitInvocations(const std::vector<AgentGitInvocation>& calls);
  // The eight destructive patterns, made once, in the order their labels
  // rank.
  static const std::vector<LabelledPattern>& irreversiblePatterns();
  // The label under which a command line is irreversible: the first pattern
  // whose label is the parsed calls' own, or that matches the line or one of
  // its simple commands; else the parsed label. None for an empty line.
  static std::optional<std::string> irreversibleLabel(std::string_view commandText);

  // Whether the guard holds irreversible commands back for a second key;
  // the stand-in holds nothing back.
  virtual bool holdsIrreversibleCommands() const { return false; }

  // Forgets the call's ticket, its lapsed mark and its gate check.
  virtual void discardTicket(const std::string& /*toolCallId*/) {}
  virtual void issueTicket(const UUID& /*messageId*/, const std::string& /*toolCallId*/, std::string /*branch*/,
                           std::string /*reason*/) {}
  // Starts checking the call's command against the protected branches.
  virtual void startGateCheck(const UUID& /*messageId*/, const std::string& /*toolCallId*/,
                              const std::string& /*toolName*/, const std::string& /*inputJSON*/,
                              WorkingDirectory /*workingDirectory*/) {}
  // The ticket that still holds the call's approval back; none lets it
  // through.
  virtual std::optional<Ticket> ticketBlockingApproval(const UUID& /*messageId*/, const std::string& /*toolCallId*/,
                                                       const std::string& /*toolName*/,
                                                       const std::string& /*inputJSON*/,
                                                       const std::optional<std::string>& /*workingDirectory*/) {
    return std::nullopt;
  }
  // The protected branch the command would change in that folder.
  virtual std::optional<std::string> gate(const std::string& /*command*/,
                                          const std::optional<std::string>& /*workingDirectory*/) {
    return std::nullopt;
  }
};

}  // namespace vorlix
