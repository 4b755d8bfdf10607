#pragma once

// What a crash report tells of the work the crashing thread was doing: the
// surface whose key event it was handling, if any. Each thread has its own;
// a scope sets it for one call and clears it on every way out.

namespace nimbrel::platform {

struct CrashContext {
  const void* surface = nullptr;  // none outside a surface's key event
};

// The calling thread's context.
const CrashContext& crashContext() noexcept;

class CrashContextScope {
 public:
  // Names `surface` in the calling thread's context until the scope ends.
  explicit CrashContextScope(const void* surface) noexcept;
  ~CrashContextScope();
  CrashContextScope(const CrashContextScope&) = delete;
  CrashContextScope& operator=(const CrashContextScope&) = delete;
};

}  // namespace nimbrel::platform
