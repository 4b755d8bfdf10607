#pragma once

// Keys taken for the whole desktop, so that they reach the application
// while another one has the keyboard: each key is named, with its
// modifiers, before it is pressed, and another program may already hold
// it. The X11 backend grabs on the root window; a session without such a
// service reports itself unavailable.
//
//   grabber.grab({{.keycode = 57, .modifiers = {.control = true, .option = true}}},
//                [](std::vector<KeyGrab> refused) { ... });

#include <cstdint>
#include <functional>
#include <vector>

#include "base/KeyModifiers.h"

namespace vorlix {

// One key under exactly these modifiers (control, option, shift and
// command; the lock keys do not matter).
struct KeyGrab {
  // XKB: evdev + 8.
  std::uint32_t keycode = 0;
  KeyModifiers modifiers;

  friend bool operator==(const KeyGrab&, const KeyGrab&) = default;
};

// A press of a grabbed key while no window of the application had the
// keyboard.
struct GrabbedKeyPress {
  std::uint32_t keycode = 0;
  KeyModifiers modifiers;
  // The key is held down and repeats.
  bool isRepeat = false;

  friend bool operator==(const GrabbedKeyPress&, const GrabbedKeyPress&) = default;
};

class GlobalKeyGrabber {
 public:
  struct Handlers {
    std::function<void(const GrabbedKeyPress&)> keyPressed = {};
    // The keyboard's mapping changed: the grabs held may name other keys now.
    std::function<void()> keymapChanged = {};
  };

  virtual ~GlobalKeyGrabber() = default;

  // False where the session offers no grabs (Wayland, offscreen); then
  // nothing is ever grabbed.
  virtual bool isAvailable() const = 0;
  // Main thread; called on it.
  virtual void setHandlers(Handlers handlers) = 0;
  // Grabs each of `keys`; `done` runs on a later turn of the main queue with
  // those another program holds. The grabs that succeeded stay, and so do
  // those made before.
  virtual void grab(std::vector<KeyGrab> keys, std::function<void(std::vector<KeyGrab> refused)> done) = 0;
  // Lets go of these grabs.
  virtual void ungrab(const std::vector<KeyGrab>& keys) = 0;
};

}  // namespace vorlix
