#pragma once

// Where the agent's terminal tools find panes. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/core/TerminalPane.h"

namespace vorlix {

class PaneHost {
 public:
  virtual ~PaneHost() = default;

  // The pane a call acts on when it names none.
  virtual std::shared_ptr<TerminalPane> focusedPane() = 0;
  virtual std::vector<std::shared_ptr<TerminalPane>> allPanes() = 0;
  // The pane of that id (text of a UUID); a window's host takes no id, or an
  // empty one, for the focused pane.
  virtual std::shared_ptr<TerminalPane> pane(const std::optional<std::string>& id) = 0;
};

}  // namespace vorlix
