// The window's menu actions. Most ask the focused pane's core surface for
// something; the core reports back through its events, so a window changes
// the same way whether a menu item or a keybinding started it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Logger.h"
#include "bridge/CoreSurfaceRequests.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// Maps selector strings to closures in one static table that performMenuAction and
// answersMenuAction both search, so what is answered and what can run stay in step. Small
// factories or lambdas build the entries, and each receives its controller only when it runs, so
// one table serves all controllers. The two toggles at the end work on a pair of showing flags:
// opening the palette or the switcher clears the other's flag and takes focus from the pane.
const Logger action_log{"nimbrel"};

using Perform = std::function<void(BaseTerminalController&)>;

struct MenuAction {
  // A view that owns no text: an entry must be built from a string that outlives the table, as the
  // literals below do.
  std::string_view selector;
  Perform perform;
};

// Runs `request` on the focused pane's core surface; nothing without one.
Perform onCore(std::function<void(CoreSurfaceRequests&, nimbrel_surface_t)> request) {
  return [request = std::move(request)](BaseTerminalController& controller) {
    // Looked up when the action runs, not when the table is built; the shared_ptr holds the pane
    // until the request returns. A pane can exist with a null surface, hence the second check.
    const std::shared_ptr<SurfaceViewModel> pane = controller.focusedSurface();
    if (pane != nullptr && pane->surface() != nullptr) request(CoreSurfaceRequests::installed(), pane->surface());
  };
}

// Numbered right 0, down 1, left 2, up 3. moveDivider counts differently, with 0 for up and 3 for
// right, so the values cannot be shared.
Perform split(std::int32_t direction) {
  return onCore([direction](CoreSurfaceRequests& core, nimbrel_surface_t surface) { core.split(surface, direction); });
}

Perform splitFocus(std::int32_t direction) {
  return onCore(
      [direction](CoreSurfaceRequests& core, nimbrel_surface_t surface) { core.splitFocus(surface, direction); });
}

constexpr std::uint16_t dividerStep = 10;

Perform moveDivider(std::int32_t direction) {
  return onCore([direction](CoreSurfaceRequests& core, nimbrel_surface_t surface) {
    core.splitResize(surface, direction, dividerStep);
  });
}

// The closure captures the view, not a copy, so the text must outlive the static table. A refusal
// is only logged; performMenuAction still returns true.
Perform binding(std::string_view text) {
  return onCore([text](CoreSurfaceRequests& core, nimbrel_surface_t surface) {
    if (!core.bindingAction(surface, text)) action_log.error("action failed action={}", text);
  });
}

// The focused pane's own action of that selector; the pane checks its
// core surface itself.
Perform paneAction(std::string_view selector) {
  return [selector](BaseTerminalController& controller) {
    if (const std::shared_ptr<SurfaceViewModel> pane = controller.focusedSurface()) {
      // The result is dropped, so the selector counts as handled whatever the pane made of it.
      static_cast<void>(performSurfaceAction(*pane, selector));
    }
  };
}

const std::vector<MenuAction>& menuActions() {
  // Built once, on the first call, and not changed afterwards, so the pointers menuAction hands
  // out stay valid.
  static const std::vector<MenuAction> actions = {
      {"close:", onCore([](CoreSurfaceRequests& core, nimbrel_surface_t surface) { core.requestClose(surface); })},
      {"closeWindow:",
       [](BaseTerminalController& controller) {
         if (TerminalWindowView* const window = controller.window()) window->performClose();
       }},
      {"splitRight:", split(0)},
      {"splitDown:", split(1)},
      {"splitLeft:", split(2)},
      {"splitUp:", split(3)},
      {"splitZoom:", binding("toggle_split_zoom")},
      {"splitMoveFocusPrevious:", splitFocus(0)},
      {"splitMoveFocusNext:", splitFocus(1)},
      {"splitMoveFocusAbove:", splitFocus(2)},
      {"splitMoveFocusLeft:", splitFocus(3)},
      {"splitMoveFocusBelow:", splitFocus(4)},
      {"splitMoveFocusRight:", splitFocus(5)},
      {"equalizeSplits:",
       onCore([](CoreSurfaceRequests& core, nimbrel_surface_t surface) { core.splitEqualize(surface); })},
      {"moveSplitDividerUp:", moveDivider(0)},
      {"moveSplitDividerDown:", moveDivider(1)},
      {"moveSplitDividerLeft:", moveDivider(2)},
      {"moveSplitDividerRight:", moveDivider(3)},
      {"increaseFontSize:", binding("increase_font_size:1")},
      {"decreaseFontSize:", binding("decrease_font_size:1")},
      {"resetFontSize:", binding("reset_font_size")},
      {"resetTerminal:", binding("reset")},
      {"find:", paneAction("find:")},
      {"selectionForFind:", paneAction("selectionForFind:")},
      {"scrollToSelection:", paneAction("scrollToSelection:")},
      {"findNext:", paneAction("findNext:")},
      {"findPrevious:", paneAction("findPrevious:")},
      {"findHide:", paneAction("findHide:")},
      {"toggleQuickSwitcher:", [](BaseTerminalController& controller) { controller.toggleQuickSwitcher(); }},
      {"toggleCommandPalette:", [](BaseTerminalController& controller) { controller.toggleCommandPalette(); }},
      {"toggleFloatingPane:", [](BaseTerminalController& controller) { controller.toggleFloatingPane(); }},
      {"changeTabTitle:", [](BaseTerminalController& controller) { controller.changeTabTitle(); }},
  };
  return actions;
}

// Matches the exact text, colon included: "find:" is found, "find" gives null. Were a selector
// listed twice, the first entry would win.
const MenuAction* menuAction(std::string_view selector) {
  const auto found = std::ranges::find(menuActions(), selector, &MenuAction::selector);
  return found != menuActions().end() ? &*found : nullptr;
}

void resignFocus(const std::shared_ptr<SurfaceViewModel>& pane) {
  if (pane != nullptr && pane->focusPort != nullptr) pane->focusPort->resignFirstResponder();
}

}  // namespace

bool BaseTerminalController::performMenuAction(std::string_view selector) {
  const MenuAction* const action = menuAction(selector);
  // False means the selector is not in the table. True says only that its entry ran, even if no
  // pane had focus.
  if (action == nullptr) return false;
  // Held: closing the window may let go of the controller.
  const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
  action->perform(*this);
  return true;
}

bool BaseTerminalController::answersMenuAction(std::string_view selector) { return menuAction(selector) != nullptr; }

bool BaseTerminalController::validateMenuItem(MenuItem& item) {
  // Items other than findHide: are enabled without a look at the table or the focus.
  if (item.action != "findHide:") return true;
  return focused_surface_ != nullptr && focused_surface_->searchState.get() != nullptr;
}

void BaseTerminalController::toggleQuickSwitcher() {
  quickSwitcherIsShowing.set(!quickSwitcherIsShowing.get());
  // The flag is already flipped here, so this is the closing case: the palette and the pane's
  // focus are left alone.
  if (!quickSwitcherIsShowing.get()) return;
  TerminalViewModel::commandPaletteIsShowing.set(false);
  resignFocus(focused_surface_);
}

void BaseTerminalController::toggleCommandPalette() {
  // The context is chosen only on the way to opening, and before the flag changes, so it is in
  // place once the palette counts as showing.
  if (!TerminalViewModel::commandPaletteIsShowing.get()) {
    TerminalViewModel::commandPaletteContext.set(commandPaletteContext());
  }
  TerminalViewModel::commandPaletteIsShowing.set(!TerminalViewModel::commandPaletteIsShowing.get());
  if (!TerminalViewModel::commandPaletteIsShowing.get()) return;
  quickSwitcherIsShowing.set(false);
  resignFocus(focused_surface_);
}

}  // namespace vorlix
