#pragma once

// Lets keybindings work while another application has the keyboard. The
// core's global bindings name their keys, which are grabbed for the whole
// desktop; a key another program holds is tried again with a back-off of
// 2, 4, 8, 16, 32 and then 60 seconds, and at once (half a second later)
// when the application becomes active or the keymap changes. A grabbed
// key pressed while the application is in the background goes to the
// custom shortcuts, then to the core. Where the session has no grabs, the
// tap says so once and stays off. Main thread.
//
//   GlobalEventTap tap({.grabber = &grabber, .core = &core, .applicationIsActive = isActive, .keymap = keymap});
//   tap.start();  // while some global binding exists
//   tap.stop();

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MainQueue.h"
#include "platform/GlobalKeyGrabber.h"
#include "platform/XkbTranslator.h"
#include "terminal/keys/GlobalCustomShortcuts.h"
#include "terminal/keys/GlobalKeyCore.h"

namespace vorlix {

class GlobalEventTap {
 public:
  // Disarmed: nothing grabbed, no timer, no observers. Waiting: for the
  // grabs' answer, or for a timer before the next check. Up: every key
  // grabbed.
  enum class State { disarmed, waitingForCheck, waitingForTimer, up };

  struct Services {
    // None: a session without grabs.
    GlobalKeyGrabber* grabber = nullptr;
    // None: no core app.
    GlobalKeyCore* core = nullptr;
    // None: GlobalCustomShortcuts::none().
    GlobalCustomShortcuts* shortcuts = nullptr;
    // None: never active.
    std::function<bool()> applicationIsActive = {};
    // What the keys type; none, or null: no keymap.
    std::function<const XkbTranslator*()> keymap = {};
    // None: the shared one, when the tap is first used.
    MainQueue* queue = nullptr;
  };

  // The wait after the failures so far: min(2^min(n, 17), 60) seconds for
  // the n-th failure in a row.
  struct RetryBackoff {
    int failures = 0;

    static std::chrono::duration<double> delayAfter(int failures);
  };

  // A session without grabs.
  GlobalEventTap();
  explicit GlobalEventTap(Services services);
  ~GlobalEventTap();
  GlobalEventTap(const GlobalEventTap&) = delete;
  GlobalEventTap& operator=(const GlobalEventTap&) = delete;

  // The one of a build without an interface: a session without grabs.
  static GlobalEventTap& shared();

  // Arms the tap. While it is up it only brings the grabs in line with
  // changed bindings.
  void start();
  // Disarms it: lets go of every grab and cancels every pending check.
  void stop();
  // A trust observer: a check half a second later while waiting.
  void applicationDidBecomeActive();

  // Whether this session can grab keys at all; the custom shortcut
  // settings show it.
  bool isAvailable() const;
  State state() const { return state_; }
  std::uint64_t generation() const { return generation_; }
  int failures() const { return backoff_.failures; }
  // The grabs in place.
  const std::vector<KeyGrab>& heldGrabs() const { return held_; }

  // A grabbed key's press: true when a custom shortcut or a core binding
  // used it. The window system cannot hand a grabbed key on to the
  // application in front, so a key nothing used is lost.
  bool handleEvent(const GrabbedKeyPress& key);

 private:
  MainQueue& queue();
  std::vector<KeyGrab> wantedGrabs() const;
  void schedulePreflight();
  void grabAnswered(std::uint64_t generation, const std::vector<KeyGrab>& asked, const std::vector<KeyGrab>& refused);
  void becomeUp();
  void scheduleRetry();
  void trustMaybeChanged();
  void keymapChanged();
  // Lets go of every grab and grabs the wanted keys again, staying up
  // while they all succeed.
  void regrab();
  void cancelTimer();
  void releaseGrabs();

  Services services_;
  State state_ = State::disarmed;
  TimerId enable_timer_;
  RetryBackoff backoff_;
  // Whether the application's activation and keymap changes lead to a
  // check: from a start until the tap is up or stopped.
  bool trust_observers_ = false;
  std::uint64_t generation_ = 0;
  std::vector<KeyGrab> held_;
  bool told_unavailable_ = false;
  // Held weakly by the answers and timers, which outlive nothing.
  std::shared_ptr<GlobalEventTap*> self_;
};

}  // namespace vorlix
