#pragma once

// The flat snapshot of a call's context that a tool runs with, taken just
// before it runs. The folder and the pane's title are fixed when it is
// made.

#include <map>
#include <optional>
#include <string>

#include "agent/model/AgentMode.h"
#include "base/UUID.h"

namespace vorlix {

class AgentToolContext;

class AgentToolEnvironment {
 public:
  AgentToolEnvironment() = default;
  AgentToolEnvironment(std::optional<std::string> pwd, std::optional<std::string> title)
      : pwd_(std::move(pwd)), title_(std::move(title)) {}

  // The folder the call works in, the focused pane's title, the bound
  // project's command variables (those of no project when unbound), and
  // the rest copied from the context.
  static AgentToolEnvironment of(const AgentToolContext& context);

  const std::optional<std::string>& pwd() const { return pwd_; }
  const std::optional<std::string>& title() const { return title_; }

  AgentMode mode = AgentMode::full;
  // The focused pane.
  std::optional<UUID> surfaceId;
  std::optional<UUID> projectId;
  std::optional<UUID> workspaceId;
  std::map<std::string, std::string> projectEnvironment;
  std::optional<UUID> turnId;
  std::optional<UUID> sessionId;

 private:
  std::optional<std::string> pwd_;
  std::optional<std::string> title_;
};

}  // namespace vorlix
