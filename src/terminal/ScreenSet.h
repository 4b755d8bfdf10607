#pragma once

// A terminal's two screens: the primary one, made with the terminal, and
// the alternate one, made when first selected.

#include <cstdint>

#include "terminal/Screen.h"

namespace nimbrel::terminal {

enum class ScreenKey : std::uint8_t { primary, alternate };

struct ScreenSet {
  ScreenPtr primary;
  ScreenPtr alternate;
  ScreenKey active_key = ScreenKey::primary;

  // The screen of `key`; null when it was not made yet.
  Screen* get(ScreenKey key) const noexcept {
    switch (key) {
      case ScreenKey::primary:
        return primary.get();
      case ScreenKey::alternate:
        return alternate.get();
    }
    return nullptr;
  }
  Screen& active() const noexcept { return *get(active_key); }
  // The screen with `serial`; null when it is gone.
  Screen* withSerial(std::uint64_t serial) const noexcept {
    for (Screen* screen : {primary.get(), alternate.get()}) {
      if (screen != nullptr && screen->serial == serial) return screen;
    }
    return nullptr;
  }
};

}  // namespace nimbrel::terminal
