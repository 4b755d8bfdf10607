/*
 * Holds one window's sidebar flags and the presentation derived from them, and keeps the flags in
 * step with the other windows. A local collapse sets the flag, saves it, announces it and then
 * shows it; an announced one sets the flag and shows it without saving or posting again. Apply
 * turns one side's flag and stored width into presentation fields, and show is the one place that
 * replaces the presentation and emits the signal after construction. During pane full screen the
 * flags still change, but the presentation waits until it ends.
 */
#include "terminal/sidebar/SidebarLayoutState.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vorlix {

namespace {

constexpr SidebarMeasures left_measures{
    .defaultWidth = 256,
    .minimumWidth = 140,
    .maximumWidth = 520,
    .collapsedWidth = 56,
    .widthKey = "TerminalSidebarWidth",
    .collapsedKey = "vorlix.sidebar.collapsed",
    .collapseChanged = "vorlix.sidebar.collapseChanged",
};
constexpr SidebarMeasures right_measures{
    .defaultWidth = 320,
    .minimumWidth = 320,
    .maximumWidth = 1400,
    .collapsedWidth = SidebarLayoutState::expandRailWidth,
    .widthKey = "TerminalRightSidebarWidth",
    .collapsedKey = "vorlix.rightSidebar.collapsed",
    .collapseChanged = "vorlix.rightSidebar.collapseChanged",
};

constexpr SidebarSide both_sides[] = {SidebarSide::left, SidebarSide::right};

}  // namespace

const SidebarMeasures& SidebarMeasures::of(SidebarSide side) {
  return side == SidebarSide::left ? left_measures : right_measures;
}

double SidebarMeasures::bounded(double width) const { return std::clamp(width, minimumWidth, maximumWidth); }

SidebarLayoutState::SidebarLayoutState(Services services)
    : services_(services),
      left_collapsed_(services.defaults.boolValue(left_measures.collapsedKey)),
      right_collapsed_(services.defaults.boolValue(right_measures.collapsedKey)),
      notifications_(services.center) {
  // Written straight into the presentation, since nobody can be connected to the signal yet.
  for (const SidebarSide side : both_sides) apply(side, presentation_);
  for (const SidebarSide side : both_sides) {
    notifications_.observe(SidebarMeasures::of(side).collapseChanged, nullptr,
                           [this, side](const Notification& notification) { followCollapse(side, notification); });
  }
  // Going through the setter saves and announces the expansion; a side already expanded does
  // nothing.
  notifications_.observe(tourFocusRightSidebar, nullptr,
                         [this](const Notification&) { setRightSidebarCollapsed(false); });
}

double SidebarLayoutState::storedWidth(SidebarSide side) const {
  const SidebarMeasures& measures = SidebarMeasures::of(side);
  const double stored = services_.defaults.doubleValue(measures.widthKey);
  // A stored 1000 on the left gives 520 and a stored -5 gives 256: the default replaces values
  // that are not positive, and bounds apply to the rest.
  return measures.bounded(stored > 0 ? stored : measures.defaultWidth);
}

void SidebarLayoutState::setCollapsed(SidebarSide side, bool collapsed) {
  if (flag(side) == collapsed) return;
  flag(side) = collapsed;
  const SidebarMeasures& measures = SidebarMeasures::of(side);
  services_.defaults.set(std::string(measures.collapsedKey), collapsed);
  services_.center.post(measures.collapseChanged, this, {{"collapsed", collapsed}});
  // The flag is enough here, because leaving full screen applies both sides again.
  if (pane_fullscreen_) return;
  // Starting from a copy keeps the other side as shown, including a dragged width not yet saved.
  Presentation next = presentation_;
  apply(side, next);
  show(next, true);
}

void SidebarLayoutState::followCollapse(SidebarSide side, const Notification& notification) {
  // The layout's own post comes back through its observer.
  if (notification.sender == this) return;
  const std::optional<bool> collapsed = notification.userInfo.get<bool>("collapsed");
  // A missing or non-Boolean value is ignored.
  if (!collapsed || *collapsed == flag(side)) return;
  flag(side) = *collapsed;
  if (pane_fullscreen_) return;
  Presentation next = presentation_;
  apply(side, next);
  show(next, true);
}

void SidebarLayoutState::setPaneFullscreen(bool fullscreen) {
  if (fullscreen == pane_fullscreen_) return;
  Presentation next = presentation_;
  if (fullscreen) {
    next.leftWidth = next.rightWidth = 0;
    next.leftSidebarVisible = next.rightSidebarVisible = false;
    next.leftHandleVisible = next.rightHandleVisible = next.expandRailVisible = false;
  } else {
    // Apply never touches this field, since a collapsed left side stays visible as its rail, so it
    // must be restored here.
    next.leftSidebarVisible = true;
    for (const SidebarSide side : both_sides) apply(side, next);
  }
  // Set before show, so that a listener reads the new state.
  pane_fullscreen_ = fullscreen;
  show(next, false);
}

void SidebarLayoutState::apply(SidebarSide side, Presentation& presentation) const {
  const bool collapsed = isCollapsed(side);
  const double width = collapsed ? SidebarMeasures::of(side).collapsedWidth : storedWidth(side);
  if (side == SidebarSide::left) {
    presentation.leftWidth = width;
    presentation.leftHandleVisible = !collapsed;
    presentation.leftShowsRailOnly = collapsed;
  } else {
    presentation.rightWidth = width;
    presentation.rightSidebarVisible = presentation.rightHandleVisible = !collapsed;
    presentation.expandRailVisible = collapsed;
  }
}

void SidebarLayoutState::resize(SidebarSide side, double distance) {
  const SidebarMeasures& measures = SidebarMeasures::of(side);
  Presentation next = presentation_;
  double& width = side == SidebarSide::left ? next.leftWidth : next.rightWidth;
  // The distance counts to the right: at a width of 320, -40 on the right side gives 360. On the
  // left, 256 - 200 = 56 is raised to 140.
  const double resized = measures.bounded(side == SidebarSide::left ? width + distance : width - distance);
  if (resized == width) return;
  width = resized;
  show(next, false);
}

void SidebarLayoutState::saveWidth(SidebarSide side) const {
  const SidebarMeasures& measures = SidebarMeasures::of(side);
  const double width = side == SidebarSide::left ? presentation_.leftWidth : presentation_.rightWidth;
  // Other windows are not told; they read the width when they next apply this side.
  services_.defaults.set(std::string(measures.widthKey), measures.bounded(width));
}

void SidebarLayoutState::show(const Presentation& presentation, bool animated) {
  if (presentation == presentation_) return;
  // Replaced before the signal, as listeners read it from there.
  presentation_ = presentation;
  presentationChanged.emit(animated);
}

}  // namespace vorlix
