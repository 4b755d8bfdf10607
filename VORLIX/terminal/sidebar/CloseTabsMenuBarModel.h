#pragma once

// The texts and enabling of the close-tabs bar and its menu: close the
// inactive tabs, all tabs in scope, or choose them in the picker.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

struct CloseTabsMenuBarModel {
  enum class Item : std::uint8_t { closeInactive, closeAll, chooseAndClose };

  struct Entry {
    // None for a separator.
    std::optional<std::string> title;
    bool enabled = false;
    std::optional<Item> item = {};

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  std::size_t count = 0;
  std::size_t inactiveCount = 0;
  bool scopedToProject = false;

  std::string title() const;
  std::string tooltip() const;
  std::string countText() const;
  // The menu in order, separators included.
  std::vector<Entry> items() const;
};

}  // namespace vorlix
