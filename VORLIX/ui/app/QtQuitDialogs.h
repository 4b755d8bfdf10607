#pragma once

// The quit's two questions as application-modal message boxes: the
// confirmation while terminals run programs, and the choice of the running
// items to stop. Main thread.

#include "shell/quit/QuitDecision.h"

namespace vorlix::ui {

class QtQuitDialogs final : public QuitDialogs {
 public:
  bool confirmQuit() override;
  std::optional<std::set<std::string>> presentQuitDialog(const RunningItemsInventory& inventory) override;
};

}  // namespace vorlix::ui
