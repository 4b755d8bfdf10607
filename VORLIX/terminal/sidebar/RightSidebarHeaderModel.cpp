/*
 * Builds everything the right sidebar's header shows from the selection, the registration test and
 * two counts. One pass over the strip tabs makes the segments and finds the selected one; another
 * over the More tabs makes the items, where chat and task items get their counts. A selection that
 * lives in the More menu lends its name to the More button instead. The model keeps no link to its
 * inputs, so a change in them needs a new model.
 */
#include "terminal/sidebar/RightSidebarHeaderModel.h"

#include <string>
#include <utility>

#include "base/LocalizedText.h"

namespace vorlix {

namespace {

// A translation's "%@" takes the title and its "%lld" the count, each once.
std::string countLabel(std::string_view format, const std::string& title, int count) {
  // The English format is also the translation key, so rewording it at a call changes which
  // translation is found.
  std::string text = localizedText(format, format);
  for (const auto& [placeholder, value] : {std::pair<std::string_view, std::string>{"%@", title},
                                           std::pair<std::string_view, std::string>{"%lld", std::to_string(count)}}) {
    // A placeholder the translation lacks is skipped. "%@ — %lld new" with "Chat" and 3 becomes
    // "Chat — 3 new".
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

// Counts of zero or below leave the tab's own title and symbol in place.
RightSidebarHeaderModel::MoreItem moreItem(RightSidebarTab tab, bool checked, int unreadChats, int overdueTasks) {
  RightSidebarHeaderModel::MoreItem item{tab, tab.title(), tab.symbolName(), checked};
  if (tab == RightSidebarTab::chat && unreadChats > 0) {
    item.title = countLabel("%@ — %lld new", item.title, unreadChats);
    item.symbol = "bubble.left.and.bubble.right.fill";
  } else if (tab == RightSidebarTab::kanban && overdueTasks > 0) {
    item.title = countLabel("%@ — %lld late", item.title, overdueTasks);
    item.symbol = "exclamationmark.triangle.fill";
  }
  return item;
}

}  // namespace

RightSidebarHeaderModel RightSidebarHeaderModel::make(std::optional<RightSidebarTab> selection,
                                                      const IsRegistered& isRegistered, int unreadChats,
                                                      int overdueTasks) {
  RightSidebarHeaderModel model;
  model.stripAccessibilityLabel = localizedText("sidebar.right.picker.help", "Right sidebar tab");
  for (const RightSidebarTab tab : RightSidebarTab::stripTabs()) {
    if (!isRegistered(tab)) continue;
    // The size before the push is the index this tab is about to get, so unregistered tabs leave
    // no gaps in the numbering.
    if (tab == selection) model.selectedSegment = static_cast<int>(model.segments.size());
    model.segments.push_back({tab, tab.title(), tab.helpText()});
  }

  // An unregistered selection has no item in the menu, so the button must not carry its name
  // either.
  const bool more_selected = selection && selection->isInMoreMenu() && isRegistered(*selection);
  model.moreLabel = more_selected ? selection->title() : localizedText("sidebar.right.more", "More");
  model.moreHelp =
      localizedText("sidebar.right.more.help", "Tasks, notes, background jobs, connections, plugins, and help");
  model.moreAccessibilityLabel = localizedText("sidebar.right.more.a11y", "More sidebar tabs");
  if (more_selected) model.moreAccessibilityLabel += ", " + selection->helpText();
  for (const RightSidebarTab tab : RightSidebarTab::moreMenuTabs()) {
    if (isRegistered(tab)) model.moreItems.push_back(moreItem(tab, tab == selection, unreadChats, overdueTasks));
  }

  model.hideHelp = localizedText("sidebar.right.hide.help", "Hide right sidebar");
  return model;
}

// Goes by the item's own flag, so the item should come from the current model.
std::optional<RightSidebarTab> RightSidebarHeaderModel::choose(const MoreItem& item) const {
  if (item.checked) return std::nullopt;
  return item.tab;
}

}  // namespace vorlix
