#pragma once

// Whether a program that reports the mouse also gets shift with it, or
// shift stays the user's (for selecting and links).

#include "config/Enumerations.h"
#include "terminal/Terminal.h"

namespace nimbrel::surface {

// As configured, or for true and false as the program last asked, if it did.
constexpr bool childCapturesShift(config::MouseShiftCapture configured,
                                  terminal::MouseShiftCapture requested) noexcept {
  switch (configured) {
    case config::MouseShiftCapture::always:
      return true;
    case config::MouseShiftCapture::never:
      return false;
    case config::MouseShiftCapture::true_:
    case config::MouseShiftCapture::false_:
      if (requested == terminal::MouseShiftCapture::null) return configured == config::MouseShiftCapture::true_;
      return requested == terminal::MouseShiftCapture::true_;
  }
  return false;
}

}  // namespace nimbrel::surface
