#pragma once

// Which browser state a panel of a window shows: that of a project, of one
// of its workspaces, of one tab, or of none of them.

#include <optional>

#include "base/UUID.h"

namespace vorlix {

struct BrowserScope {
  std::optional<UUID> projectId;
  std::optional<UUID> workspaceId;
  std::optional<UUID> tabId;

  friend bool operator==(const BrowserScope&, const BrowserScope&) = default;
};

}  // namespace vorlix
