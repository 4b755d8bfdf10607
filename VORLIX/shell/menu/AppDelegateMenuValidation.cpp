// Whether the delegate's menu items are enabled, and the titles that follow
// the state they act on. An action not listed is enabled.

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/core.h>

#include "base/LocalizedText.h"
#include "base/UndoManager.h"
#include "shell/AppDelegate.h"
#include "shell/menu/FocusedTextUndo.h"
#include "shell/menu/ResponderChain.h"
#include "shell/menu/SettingsWindow.h"
#include "terminal/windows/WindowZoom.h"

namespace vorlix {
namespace {

// Between the window zoom's smallest and largest steps.
constexpr double zoom_minimum = 0.75;
constexpr double zoom_maximum = 2.0;
// Keeps rounding noise from counting as a zoom step: at 1.9995 the sum is 2.0005, not below 2.0,
// so zooming in is already disabled.
constexpr double zoom_tolerance = 0.001;

constexpr std::string_view secure_input_unavailable =
    "Secure keyboard entry is not available on Linux: the desktop has no such switch.";

// The focused text's own history decides when it keeps one, else the
// application's: "Undo", and the step's name when it has one.
bool validateHistory(MenuItem& item, const UndoManager& application, bool redo) {
  // Once a text object has the focus, both title and enabled state come from it, even with nothing
  // to undo. This matches stepHistory(), which does not fall through to the application's history
  // either.
  const TextUndoTarget* const text = focusedTextUndo();
  const std::string name = text != nullptr ? (redo ? text->redoActionName() : text->undoActionName())
                                           : (redo ? application.redoActionName() : application.undoActionName());
  const std::string_view verb = redo ? "Redo" : "Undo";
  // A step named "Typing" gives "Undo Typing"; an empty name gives plain "Undo", which also clears
  // the name of an earlier step.
  item.title = name.empty() ? std::string(verb) : fmt::format("{} {}", verb, name);
  if (text != nullptr) return redo ? text->canRedo() : text->canUndo();
  return redo ? application.canRedo() : application.canUndo();
}

}  // namespace

// Besides answering, a row may rewrite the item's title or tooltip, so the item must be the one
// shown.
bool AppDelegate::validateMenuItem(MenuItem& item) {
  struct Row {
    std::string_view action;
    // Lambdas without captures convert to plain function pointers, which lets the table be
    // constexpr; the delegate is therefore passed in.
    bool (*validate)(AppDelegate& delegate, MenuItem& item);
  };
  // Action names must match exactly, colon included. The default-terminal row disables its item
  // just when the answer equals true, so an unknown answer leaves it enabled.
  static constexpr Row rows[] = {
      {"windowZoomIn:", [](AppDelegate& delegate, MenuItem&) { return delegate.windowZoomScale() + zoom_tolerance < zoom_maximum; }},
      {"windowZoomOut:", [](AppDelegate& delegate, MenuItem&) { return delegate.windowZoomScale() - zoom_tolerance > zoom_minimum; }},
      {"windowZoomReset:",
       [](AppDelegate& delegate, MenuItem& item) {
         const double scale = delegate.windowZoomScale();
         // A scale of 1.25 is titled "Actual Size (125%)" and enabled; 1.0005 lies within the
         // tolerance, so the plain title returns and the item is disabled.
         const bool zoomed = std::abs(scale - 1.0) >= zoom_tolerance;
         const std::string title = localizedText("menu.view.windowZoom.reset", "Actual Size");
         item.title = zoomed ? fmt::format("{} ({}%)", title, std::lround(scale * 100)) : title;
         return zoomed;
       }},
      {"setAsDefaultTerminal:",
       [](AppDelegate& delegate, MenuItem&) { return delegate.default_terminal_.isThisApplicationDefault() != true; }},
      {"installVorlixCodeCLIAction:",
       [](AppDelegate&, MenuItem&) { return SettingsWindowController::shared().isAvailable(); }},
      {"restorePreviousSession:", [](AppDelegate& delegate, MenuItem&) { return delegate.canRestorePreviousSession(); }},
      {"saveSession:", [](AppDelegate&, MenuItem&) { return AppDelegate::canSaveSession(); }},
      // The switch stays, and says why it cannot be used.
      {"toggleSecureInput:",
       [](AppDelegate&, MenuItem& item) {
         item.toolTip = secure_input_unavailable;
         return false;
       }},
      {"floatOnTop:", [](AppDelegate&, MenuItem&) { return keyTerminalController() != nullptr; }},
      {"useAsDefault:", [](AppDelegate&, MenuItem&) { return keyTerminalController() != nullptr; }},
      {"undo:", [](AppDelegate& delegate, MenuItem& item) { return validateHistory(item, delegate.undoManager(), false); }},
      {"redo:", [](AppDelegate& delegate, MenuItem& item) { return validateHistory(item, delegate.undoManager(), true); }},
  };
  // Items without an action, such as holders of a submenu, have nothing to look up.
  if (!item.action) return true;
  const auto row = std::ranges::find(rows, *item.action, &Row::action);
  return row == std::end(rows) || row->validate(*this, item);
}

double AppDelegate::windowZoomScale() const { return window_zoom_.level(); }

}  // namespace vorlix
