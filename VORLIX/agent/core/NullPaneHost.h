#pragma once

#include "agent/core/PaneHost.h"

namespace vorlix {

// The pane host of a host without panes: nothing focused, nothing listed and
// nothing found by id.
class NullPaneHost final : public PaneHost {
 public:
  std::shared_ptr<TerminalPane> focusedPane() override { return nullptr; }
  std::vector<std::shared_ptr<TerminalPane>> allPanes() override { return {}; }
  std::shared_ptr<TerminalPane> pane(const std::optional<std::string>&) override { return nullptr; }
};

}  // namespace vorlix
