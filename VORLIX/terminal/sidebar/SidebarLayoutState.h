#pragma once

// The widths and collapsed states of the two sidebars beside a window's
// terminal content, and its pane full screen, in which both sidebars vanish.
// Widths and collapses are application-wide preferences: each layout reads
// the same user defaults, a collapse in one window is announced and repeated
// in every other, and a width dragged in one window changes only that window
// until the drag ends and saves it. The window's view shows `presentation()`
// after each `presentationChanged`. Main thread.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/Signal.h"
#include "base/Subscriptions.h"

namespace vorlix {

enum class SidebarSide : std::uint8_t { left, right };

// The widths of one side, in points, and where its preferences live.
struct SidebarMeasures {
  double defaultWidth;
  double minimumWidth;
  double maximumWidth;
  double collapsedWidth;
  std::string_view widthKey;      // a double
  std::string_view collapsedKey;  // a Boolean
  // Posted by the layout that changed, with itself as sender and the new
  // state under "collapsed".
  std::string_view collapseChanged;

  static const SidebarMeasures& of(SidebarSide side);
  double bounded(double width) const;
};

class SidebarLayoutState {
 public:
  static constexpr double handleWidth = 6;
  static constexpr double expandRailWidth = 14;
  static constexpr std::chrono::milliseconds collapseAnimation{180};
  static constexpr std::string_view tourFocusRightSidebar = "vorlix.onboarding.tour.focusRightSidebar";

  struct Services {
    Defaults& defaults = Defaults::standard();
    NotificationCenter& center = NotificationCenter::shared();
  };

  // What the window's views show.
  struct Presentation {
    double leftWidth = 0;
    double rightWidth = 0;
    bool leftSidebarVisible = true;
    bool rightSidebarVisible = true;
    bool leftHandleVisible = true;
    bool rightHandleVisible = true;
    bool expandRailVisible = false;
    // The tab sidebar shows only its narrow project rail.
    bool leftShowsRailOnly = false;

    // The widths each side takes beside the content: a shown sidebar's and
    // its handle's, and on the right the expand rail's while it shows.
    double leftExtent() const { return leftSidebarVisible ? leftWidth + handleWidth : 0; }
    double rightExtent() const {
      return (rightSidebarVisible ? rightWidth + handleWidth : 0) + (expandRailVisible ? expandRailWidth : 0);
    }

    friend bool operator==(const Presentation&, const Presentation&) = default;
  };

  // Both collapsed states come from the user defaults, shown at once.
  explicit SidebarLayoutState(Services services);
  SidebarLayoutState() : SidebarLayoutState(Services{}) {}
  SidebarLayoutState(const SidebarLayoutState&) = delete;
  SidebarLayoutState& operator=(const SidebarLayoutState&) = delete;

  // A side's stored width, read afresh: nothing stored, zero or less means
  // the default; the result is bounded.
  double storedWidth(SidebarSide side) const;

  bool isLeftSidebarCollapsed() const { return left_collapsed_; }
  bool isRightSidebarCollapsed() const { return right_collapsed_; }
  bool isCollapsed(SidebarSide side) const { return side == SidebarSide::left ? left_collapsed_ : right_collapsed_; }
  bool isPaneFullscreen() const { return pane_fullscreen_; }

  // Stores, saves and announces a change, and shows it with animation
  // outside pane full screen. The state the side has already does nothing.
  void setCollapsed(SidebarSide side, bool collapsed);
  void setLeftSidebarCollapsed(bool collapsed) { setCollapsed(SidebarSide::left, collapsed); }
  void setRightSidebarCollapsed(bool collapsed) { setCollapsed(SidebarSide::right, collapsed); }
  // Entering hides both sidebars, their handles and the rail; leaving shows
  // the collapsed states as they then are, without animation.
  void setPaneFullscreen(bool fullscreen);

  // A handle's drag: the left side grows by the distance, the right side
  // shrinks by it (dragging to the left widens it), each within its bounds.
  void resize(SidebarSide side, double distance);
  // At the end of a drag: stores the side's current width.
  void saveWidth(SidebarSide side) const;

  const Presentation& presentation() const { return presentation_; }
  // After each change of `presentation`; true when it is to be animated.
  Signal<bool> presentationChanged;

 private:
  bool& flag(SidebarSide side) { return side == SidebarSide::left ? left_collapsed_ : right_collapsed_; }
  void followCollapse(SidebarSide side, const Notification& notification);
  // Puts a side's collapsed state into the presentation.
  void apply(SidebarSide side, Presentation& presentation) const;
  void show(const Presentation& presentation, bool animated);

  Services services_;
  bool left_collapsed_;
  bool right_collapsed_;
  bool pane_fullscreen_ = false;
  Presentation presentation_;
  // Last: no observer outlives the state it changes.
  NotificationBag notifications_;
};

}  // namespace vorlix
