#pragma once

// The application's one beep: the short alert a command plays when it has
// nothing to act on. The interface installs the desktop's while it lives;
// without one the beep is silent. Main thread.

namespace vorlix {

class SystemSound {
 public:
  virtual ~SystemSound() = default;

  virtual void beep() = 0;

  // Plays the installed one's beep; nothing without one.
  static void playBeep();
  static void install(SystemSound* sound);
  static SystemSound* installed();
};

}  // namespace vorlix
