#pragma once

// A key press on its way to the focused view, as the key-down handlers see
// it; a handler may hand on a changed copy.

#include <cstdint>
#include <optional>
#include <string>

#include "base/KeyModifiers.h"
#include "base/WindowId.h"

namespace vorlix {

struct KeyDownEvent {
  // evdev + 8.
  std::uint32_t keycode = 0;
  KeyModifiers modifiers = {};
  // UTF-8, what the key types with its modifiers; empty for none.
  std::string text = {};
  bool isRepeat = false;
  // The key's code point with no modifiers in the active layout; 0 for none.
  char32_t unshiftedCodepoint = 0;
  // The window the press is typed into; none outside the application's.
  std::optional<WindowId> window = std::nullopt;
  // The toolkit's event this one came from; only the view layer reads it.
  const void* platformEvent = nullptr;

  friend bool operator==(const KeyDownEvent&, const KeyDownEvent&) = default;
};

}  // namespace vorlix
