#pragma once

// What the quit dialog over running items shows and what the user checked
// in it: the inventory, and the ids of the categories to stop, starting as
// those flagged to stop by default. Lives for one dialog. Main thread.

#include <set>
#include <string>
#include <string_view>

#include "base/Signal.h"
#include "shell/quit/RunningItemsInventory.h"

namespace vorlix {

class QuitDialogModel {
 public:
  static constexpr std::string_view message = "Quit VORLIX?";
  static constexpr std::string_view quitButton = "Quit";
  static constexpr std::string_view cancelButton = "Cancel";
  static constexpr std::string_view persistBadge = "keeps running after quit";
  static constexpr std::string_view persistFootnote =
      "Items marked “keeps running after quit” will continue in the background unless you check Stop.";
  static constexpr int accessoryWidth = 380;

  explicit QuitDialogModel(RunningItemsInventory inventory);

  const RunningItemsInventory& inventory() const { return inventory_; }
  const std::set<std::string>& stopSelection() const { return stop_selection_; }
  void setStopping(const std::string& id, bool stop);

  // "VORLIX has <n> running item(s). Choose which to stop before quitting."
  std::string informativeText() const;
  // Whether a category outlives the application unless stopped.
  bool showsFootnote() const;
  // 56 a category, within 60 and 260.
  int accessoryHeight() const;

  // After every change of the selection.
  Signal<> changed;

 private:
  RunningItemsInventory inventory_;
  std::set<std::string> stop_selection_;
};

}  // namespace vorlix
