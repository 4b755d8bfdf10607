#pragma once

// What the application does for a terminal window at points of its life,
// such as offering to set up shell integration when it becomes key. The
// shell-integration code installs itself here; with none installed nothing
// is done.

namespace vorlix {

class PlatformWindow;

class TerminalCoreLifecycle {
 public:
  virtual ~TerminalCoreLifecycle() = default;

  virtual void windowDidBecomeKey(PlatformWindow& window) = 0;

  // The installed one, or none.
  static TerminalCoreLifecycle* installed();
  // None removes it. The caller keeps it alive while installed.
  static void install(TerminalCoreLifecycle* lifecycle);
};

}  // namespace vorlix
