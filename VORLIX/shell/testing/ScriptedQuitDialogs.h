#pragma once

// The quit's dialogs as a test answers them, recording each question asked
// ("confirm", "running items").

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/quit/QuitDecision.h"

namespace vorlix::testing {

class ScriptedQuitDialogs final : public QuitDialogs {
 public:
  bool confirms = true;
  bool cancels = false;
  // None: what the dialog starts with checked.
  std::optional<std::set<std::string>> choice;
  std::vector<std::string> asked;

  bool confirmQuit() override {
    asked.emplace_back("confirm");
    return confirms;
  }
  std::optional<std::set<std::string>> presentQuitDialog(const RunningItemsInventory& inventory) override {
    asked.emplace_back("running items");
    if (cancels) return std::nullopt;
    return choice.value_or(inventory.defaultStopIDs());
  }
};

}  // namespace vorlix::testing
