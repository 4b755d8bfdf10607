/*
 * Builds tab groups of made-up page ids and hands out the drag objects that work on them. Every
 * frame shares one controller, so a drag begun in one list can be offered to a row or edge of
 * another; committed moves are recorded, and the groups keep their order.
 */
#include "terminal/testing/TabDragFrames.h"

#include <optional>

#include "platform/testing/FakeWindowSystem.h"

namespace vorlix::testing {

TabDragFrames::TabDragFrames(std::span<const int> counts, NotificationCenter& center) : controller(center) {
  for (const int count : counts) {
    auto frame = std::make_unique<TabGroup>(nextFakeWindowId());
    // The group is built with its first page, so a count of 3 adds two more, each after the last.
    for (int index = 1; index < count; ++index) {
      frame->add(nextFakeWindowId(), TabOrdering::above, frame->windows().back());
    }
    lists_.push_back({std::move(frame), std::make_unique<TabDragState>(center), {}});
  }
}

HostTabGroup TabDragFrames::host(std::size_t list) const {
  // The group lives on the heap, so this pointer stays good when `lists_` moves its entries.
  return [group = lists_.at(list).frame.get()]() -> const TabGroup* { return group; };
}

bool TabDragFrames::begin(std::size_t list, std::size_t index) {
  const std::vector<WindowId>& pages = frame(list).windows();
  const std::optional<WindowId> page = index < pages.size() ? std::optional(pages[index]) : std::nullopt;
  return state(list).beginDrag(page, controller);
}

TabRowDropDelegate TabDragFrames::row(std::size_t list, int displayedIndex) {
  // The commit callback captures this object, which must outlive the delegate.
  return {
      .targetDisplayedIndex = displayedIndex,
      .dragState = state(list),
      .commit = [this, list](int source, int target) { lists_.at(list).commits.emplace_back(source, target); },
      .hostTabGroup = host(list),
      .controller = controller,
  };
}

TabAutoScrollEdgeDelegate TabDragFrames::edge(std::size_t list, std::function<void()> onEnter,
                                              std::function<void()> onExit) {
  return {
      .hostTabGroup = host(list),
      .onEnter = std::move(onEnter),
      .onExit = std::move(onExit),
      .controller = controller,
  };
}

}  // namespace vorlix::testing
