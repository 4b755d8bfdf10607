#pragma once

// The physical keyboard and mouse, taken from every other program while the
// input lock is armed. The X11 backend grabs both on a connection of its own,
// served by a lock thread; presses that reach the grab come back to the main
// thread, motion and releases are swallowed. The main thread beats a
// heartbeat while the grab is held: when it stalls for `stallLimit`, the lock
// thread lets go and locks the screen, so a hung application never holds the
// desktop hostage. Unavailable on Wayland and offscreen.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace vorlix {

enum class GrabRefusal : std::uint8_t { unavailable, alreadyGrabbed, failed };

// A press the grab swallowed: Escape asks for the password field, every
// other key or button press for an unlock.
enum class LockedPress : std::uint8_t { press, escape };

class InputGrab {
 public:
  static constexpr std::chrono::seconds stallLimit{10};

  struct Handlers {
    std::function<void(LockedPress)> pressed = {};
    // The heartbeat stalled: the grabs are gone and the screen was locked.
    std::function<void()> stalled = {};
  };

  virtual ~InputGrab() = default;

  // Main thread; the handlers run on it.
  virtual void setHandlers(Handlers handlers) = 0;
  // Takes the keyboard and the pointer, both or neither.
  virtual std::expected<void, GrabRefusal> grab() = 0;
  virtual void release() = 0;
  // Both grabs are still in place (another client may have broken one).
  virtual bool isHeld() const = 0;
  // The main thread is alive; called every second while held.
  virtual void beat() = 0;
  // The name of another client's active window when it is in full screen,
  // where the lock windows cannot cover it; "another app" when it has none.
  virtual std::optional<std::string> fullScreenWindowOwner() const = 0;
};

}  // namespace vorlix
