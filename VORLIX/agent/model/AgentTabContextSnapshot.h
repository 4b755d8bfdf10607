#pragma once

// One attached pane as a request is prepared: its id, title, working
// folder when known and visible screen text, uncut. Never stored.

#include <optional>
#include <string>

#include "base/UUID.h"

namespace vorlix {

struct AgentTabContextSnapshot {
  UUID id;
  // May be empty.
  std::string title;
  std::optional<std::string> pwd = std::nullopt;
  std::string recentText;

  friend bool operator==(const AgentTabContextSnapshot&, const AgentTabContextSnapshot&) = default;
};

}  // namespace vorlix
