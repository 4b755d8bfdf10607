/*
 * Feeds the overlay with the live quick switcher options for the pane, drawing on the shared
 * recent-command and shell-history sources; the constructor ends with start(), after which each
 * opening calls setupFor() for a fresh list.
 */
#include "ui/terminal/palette/QuickSwitcherView.h"

#include "terminal/palette/QuickSwitcherLive.h"
#include "terminal/palette/RecentCommandTracker.h"
#include "terminal/palette/ShellHistoryProvider.h"

namespace vorlix::ui {

QuickSwitcherView::QuickSwitcherView(Published<bool>& isPresented, App& app, PaneSource pane, QWidget& area,
                                     QWidget* parent)
    : PaletteOverlay(widgetName, isPresented, app, std::move(pane), area, parent) {
  start();
}

CommandPaletteSetup QuickSwitcherView::setupFor(const std::shared_ptr<SurfaceViewModel>& pane) {
  return {.options = liveQuickSwitcherOptions(pane, RecentCommandTracker::shared(), ShellHistoryProvider::shared())};
}

}  // namespace vorlix::ui
