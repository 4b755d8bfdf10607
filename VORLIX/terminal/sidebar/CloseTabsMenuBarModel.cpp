/*
 * Derives the bar's texts and menu afresh on each call from two counts and the scope flag, so the
 * owner only has to keep those fields current.
 */
#include "terminal/sidebar/CloseTabsMenuBarModel.h"

#include <fmt/format.h>

namespace vorlix {

std::string CloseTabsMenuBarModel::title() const { return scopedToProject ? "Close Project Tabs" : "Close Tabs"; }

std::string CloseTabsMenuBarModel::tooltip() const {
  return scopedToProject ? "Close tabs tagged with the current project — pick the variant from the menu."
                         : "Close tabs in this window — pick the variant from the menu.";
}

std::string CloseTabsMenuBarModel::countText() const { return std::to_string(count); }

std::vector<CloseTabsMenuBarModel::Entry> CloseTabsMenuBarModel::items() const {
  const char* const all = scopedToProject ? "Close All Project Tabs" : "Close All Tabs";
  // Close All stays enabled at a count of 0, while the inactive and choose entries are disabled
  // when their counts are 0. The entry with neither title nor item is the separator.
  return {
      {.title = fmt::format("Close Inactive ({})", inactiveCount), .enabled = inactiveCount != 0,
       .item = Item::closeInactive},
      {.title = fmt::format("{} ({})", all, count), .enabled = true, .item = Item::closeAll},
      {.title = std::nullopt, .enabled = false, .item = std::nullopt},
      {.title = "Choose & Close…", .enabled = count != 0, .item = Item::chooseAndClose},
  };
}

}  // namespace vorlix
