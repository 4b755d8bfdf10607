#pragma once

// Frames of inert pages for tab drag tests and tools: each frame is a tab
// group of page ids and hosts one tab list, with its drag state, the drop
// targets of its rows and end zone, and the moves its drops committed.

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/TabGroup.h"
#include "terminal/sidebar/TabAutoScrollEdgeDelegate.h"
#include "terminal/sidebar/TabDragController.h"
#include "terminal/sidebar/TabDragState.h"
#include "terminal/sidebar/TabRowDropDelegate.h"

namespace vorlix::testing {

class TabDragFrames {
 public:
  struct List {
    std::unique_ptr<TabGroup> frame;
    std::unique_ptr<TabDragState> state;
    // (source tab-group index, target displayed index), in drop order.
    std::vector<std::pair<int, int>> commits;
  };

  // A frame of `counts[i]` pages for each i, and a controller of its own.
  explicit TabDragFrames(std::span<const int> counts, NotificationCenter& center = NotificationCenter::shared());

  std::size_t size() const { return lists_.size(); }
  TabGroup& frame(std::size_t list) const { return *lists_.at(list).frame; }
  TabDragState& state(std::size_t list) const { return *lists_.at(list).state; }
  const std::vector<std::pair<int, int>>& commits(std::size_t list) const { return lists_.at(list).commits; }
  WindowId page(std::size_t list, std::size_t index) const { return frame(list).windows().at(index); }
  HostTabGroup host(std::size_t list) const;

  // The row drag start in `list` of the page at `index`, none when there is
  // no such page.
  bool begin(std::size_t list, std::size_t index);
  // The drop target of the row shown at `displayedIndex` in `list`; the
  // number of rows is the end zone's.
  TabRowDropDelegate row(std::size_t list, int displayedIndex);
  TabAutoScrollEdgeDelegate edge(std::size_t list, std::function<void()> onEnter, std::function<void()> onExit);

  TabDragController controller;

 private:
  std::vector<List> lists_;
};

}  // namespace vorlix::testing
