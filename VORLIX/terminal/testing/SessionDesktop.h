#pragma once

// The terminal windows of a session test: the test's configuration, an
// application delegate whose core app is theirs, a data folder of the
// test's own and a wall clock the test moves. Windows it opens are shown.

#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Environment.h"
#include "base/NotificationCenter.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "terminal/session/SessionStore.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::testing {

class SessionDesktop {
 public:
  explicit SessionDesktop(std::string_view config = "")
      : windows(config),
        environment{.variables = {{"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                    .user = ::getuid(),
                    .accountHome = [](uid_t) { return std::optional<std::string>(); },
                    .temporaryRoot = windows.folder.path() / "tmp"} {
    delegate.app = windows.app;
  }

  SessionStore::Services services() {
    return {.environment = &environment, .queue = &windows.queue, .notifications = &notifications,
            .now = [this] { return clock; }};
  }
  std::unique_ptr<SessionStore> makeStore() { return std::make_unique<SessionStore>(services()); }

  // A shown window whose tab carries `title` as its override.
  std::shared_ptr<TerminalController> window(std::string title,
                                             std::optional<SurfaceConfiguration> baseConfig = std::nullopt) {
    std::shared_ptr<TerminalController> controller = windows.open(std::move(baseConfig));
    controller->titleOverride = std::move(title);
    controller->window()->orderFront();
    return controller;
  }
  // A tab after the last one of `frame`'s strip.
  std::shared_ptr<TerminalController> tab(const TerminalController& frame, std::string title) {
    std::shared_ptr<TerminalController> controller = window(std::move(title));
    frame.window()->addTabbedWindow(*controller->window(), TabOrdering::above);
    return controller;
  }

  TerminalWindows windows;
  RecordedAppDelegate delegate;
  Environment environment;
  NotificationCenter notifications;
  Date clock = Date::fromSecondsSinceReferenceDate(800'000'000.5);
};

}  // namespace vorlix::testing
