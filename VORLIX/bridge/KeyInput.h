#pragma once

// A key as the window system delivers it, before the surface view makes the
// core's key event of it.

#include <cstdint>
#include <string>

#include "bridge/Input.h"

namespace vorlix {

struct KeyInput {
  std::uint32_t keycode = 0;  // XKB keycode
  Input::Mods mods;
  // What the window system says the key typed; control characters included.
  std::string text;
  bool repeat = false;
};

}  // namespace vorlix
