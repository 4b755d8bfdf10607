#pragma once

// Brings a saved terminal window back at launch: the restoration file hands
// it each tab saved under the identifier "TerminalWindowRestoration", and it
// makes a controller of the saved tree, project, tab scope, colour, title
// and focus, replays the panes' saved output, and answers once through the
// completion. While installed, terminal windows save their state through
// it. "window-save-state = never" restores nothing. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/AppError.h"

namespace vorlix {

class MainQueue;
class PlatformWindow;
class SurfaceViewModel;
class TerminalController;
class WindowRestoration;

class TerminalWindowRestoration {
 public:
  static constexpr std::string_view identifier = "TerminalWindowRestoration";
  static constexpr int focusAttempts = 41;

  // The new window or none, and why none when something failed.
  using Completion = std::function<void(PlatformWindow* window, std::optional<AppError> error)>;

  // Registers the restoration class with `restoration` and installs the
  // encoder of the windows' state; until `uninstall`.
  static void install(WindowRestoration& restoration);
  static void uninstall();

  // Calls `completion` exactly once; a window that saved a non-native
  // fullscreen enters it after that.
  static void restoreWindow(std::string_view identifier, const nlohmann::json& coder, const Completion& completion);
  // Gives `pane` the keyboard once it is in `controller`'s window, trying
  // 41 times 50 ms apart from attempt 0, which runs on the next turn; holds
  // neither, and stops once either has gone.
  static void focusWhenReady(std::weak_ptr<SurfaceViewModel> pane, std::weak_ptr<TerminalController> controller,
                             int attempt, MainQueue& queue);
};

}  // namespace vorlix
