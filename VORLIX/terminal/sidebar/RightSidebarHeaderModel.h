#pragma once

// What the header of a window's right sidebar shows: the strip of the
// registered strip tabs, the More button and its items with the chat and
// task counts, and the hide button. Made afresh from the shown tab, the
// registered tabs and the two counts each time one of them changes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/sidebar/RightSidebarTab.h"

namespace vorlix {

struct RightSidebarHeaderModel {
  struct Segment {
    RightSidebarTab tab;
    std::string title;
    std::string help;
  };
  struct MoreItem {
    RightSidebarTab tab;
    std::string title;
    std::string_view symbol;
    bool checked = false;
  };
  using IsRegistered = std::function<bool(RightSidebarTab)>;

  static constexpr std::string_view hideIdentifier = "right-sidebar-hide";

  // `selection`: the tab the sidebar shows, none when it shows none.
  static RightSidebarHeaderModel make(std::optional<RightSidebarTab> selection, const IsRegistered& isRegistered,
                                      int unreadChats, int overdueTasks);

  // The tab choosing the item selects; none for the checked item, which
  // stays selected.
  std::optional<RightSidebarTab> choose(const MoreItem& item) const;

  std::vector<Segment> segments;
  // -1 while the selection is no segment's.
  int selectedSegment = -1;
  std::string stripAccessibilityLabel;

  std::string moreLabel;
  std::string moreHelp;
  std::string moreAccessibilityLabel;
  std::vector<MoreItem> moreItems;

  std::string hideHelp;
};

}  // namespace vorlix
