#pragma once

// A key press on its way to the focused view, as the key-down handlers see
// it; a handler may hand on a changed copy.

#include <cstdint>
#include <string>

#include "base/KeyModifiers.h"

namespace vorlix {

struct KeyDownEvent {
  // evdev + 8.
  std::uint32_t keycode = 0;
  KeyModifiers modifiers = {};
  // UTF-8, empty for none.
  std::string text;
  bool isRepeat = false;
  // The toolkit's event this one came from; only the view layer reads it.
  const void* platformEvent = nullptr;

  friend bool operator==(const KeyDownEvent&, const KeyDownEvent&) = default;
};

}  // namespace vorlix
