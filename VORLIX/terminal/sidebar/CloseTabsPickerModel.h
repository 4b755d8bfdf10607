#pragma once

// The state of the sheet that picks which tabs to close: the rows, loaded
// once after the sheet is first drawn, and the ticked ones. It knows
// nothing of tabs; the rows and the closing come from its owner.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/WindowId.h"

namespace vorlix {

struct CloseTabsPickerRow {
  // The tab window's identity.
  WindowId id;
  std::string title;
  // An agent is at work in the tab.
  bool agentActive = false;

  friend bool operator==(const CloseTabsPickerRow&, const CloseTabsPickerRow&) = default;
};

class CloseTabsPickerModel {
 public:
  enum class Body : std::uint8_t { loading, empty, rows };

  struct Inputs {
    std::function<std::vector<CloseTabsPickerRow>()> loadRows = {};
    bool scopedToProject = false;
    std::function<void()> onCancel = {};
    std::function<void(const std::set<WindowId>&)> onClose = {};
  };

  explicit CloseTabsPickerModel(Inputs inputs) : inputs_(std::move(inputs)) {}

  // Calls the loader once; later calls keep the rows.
  void load();
  const std::optional<std::vector<CloseTabsPickerRow>>& rows() const { return rows_; }
  const std::set<WindowId>& selection() const { return selection_; }

  std::string title() const;
  // "Loading…", then "N of M selected".
  std::string status() const;
  Body body() const;
  bool quickSelectionEnabled() const { return rows_.has_value(); }
  bool inactiveOnlyEnabled() const;
  std::string closeTitle() const;
  bool closeEnabled() const;

  void selectAll();
  void selectNone();
  void selectInactiveOnly();
  void setTicked(WindowId id, bool ticked);
  bool isTicked(WindowId id) const { return selection_.contains(id); }

  // Return: hands the selection over unless Close is disabled.
  void confirm();
  // Escape.
  void cancel();

 private:
  std::set<WindowId> inactiveIds() const;

  Inputs inputs_;
  std::optional<std::vector<CloseTabsPickerRow>> rows_;
  std::set<WindowId> selection_;
};

}  // namespace vorlix
