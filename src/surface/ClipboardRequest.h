#pragma once

// The state of a clipboard read handed to the application, which gives it
// back when it answers; the core app's allocator owns it until then.

#include <cstdint>

#include "surface/Runtime.h"

namespace nimbrel::surface {

struct ClipboardRequest {
  enum class Kind : std::uint8_t { paste, osc_52_read, osc_52_write };

  Kind kind;
  // The clipboard the answer names: the one the program asked for, which
  // may not be the one read.
  std::uint8_t clipboard;  // a Clipboard

  Clipboard answers() const noexcept { return Clipboard(clipboard); }
};

static_assert(sizeof(ClipboardRequest) == 2);

}  // namespace nimbrel::surface
