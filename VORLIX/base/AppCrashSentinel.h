#pragma once

// What a launch tells the crash sentinel, which decides from past launches
// whether this one runs in safe mode: that it reached a window the user can
// work in, and which window may show the safe-mode notice. Until the
// sentinel is installed the stand-in keeps nothing and is never in safe
// mode. Main thread.

#include "base/WindowId.h"

namespace vorlix {

class AppCrashSentinel {
 public:
  virtual ~AppCrashSentinel() = default;

  // This launch reached a usable window; it does not count as a crash.
  virtual void markReachedUsableWindow() {}
  // In safe mode, shows the notice on `window`, at most once a launch.
  virtual void presentSafeModeNoticeIfNeeded(WindowId /*window*/) {}

  // The installed sentinel, or the stand-in.
  static AppCrashSentinel& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(AppCrashSentinel* sentinel);
};

}  // namespace vorlix
