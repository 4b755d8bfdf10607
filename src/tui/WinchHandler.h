#pragma once

// The process-wide handling of SIGWINCH: the handler the terminal interface
// installs, and the table of at most eight callbacks that learn of each
// size change. The handler only writes a byte to a pipe; a watcher thread
// reads it and runs the callbacks, in registration order, under the
// table's lock. A callback may therefore take other locks, but must not
// register or retire callbacks itself. Once the terminal reports size
// changes in band, the handler goes, so each change arrives once.

#include <cstdint>

#include "base/Error.h"

namespace nimbrel::tui {

struct WinsizeHandler {
  void* context;
  void (*callback)(void* context) noexcept;
};

// Keeps a callback registered; retiring it, or destroying the handle,
// takes it out of the table, after which it is never called again.
class WinsizeRegistration {
 public:
  WinsizeRegistration() noexcept = default;
  WinsizeRegistration(WinsizeRegistration&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  WinsizeRegistration& operator=(WinsizeRegistration&& other) noexcept;
  WinsizeRegistration(const WinsizeRegistration&) = delete;
  WinsizeRegistration& operator=(const WinsizeRegistration&) = delete;
  ~WinsizeRegistration() { retire(); }

  // Waits for a callback run in progress. Never from inside a callback.
  void retire() noexcept;

 private:
  friend Result<WinsizeRegistration> registerWinsizeHandler(WinsizeHandler handler) noexcept;
  explicit WinsizeRegistration(std::uint64_t id) noexcept : id_(id) {}

  std::uint64_t id_ = 0;  // 0: none
};

// Appends the handler to the table. OutOfMemory while eight are
// registered, the table unchanged.
[[nodiscard]] Result<WinsizeRegistration> registerWinsizeHandler(WinsizeHandler handler) noexcept;

// Installs the handler for SIGWINCH (empty mask, no flags) and starts the
// watcher thread the first time. A failure is ignored: size changes then
// go unnoticed.
void installWinchHandler() noexcept;

// When the handler is installed: puts back the default action of SIGWINCH
// (empty mask, no flags) and forgets the handler. Otherwise nothing.
void restoreDefaultWinchHandling() noexcept;

}  // namespace nimbrel::tui
