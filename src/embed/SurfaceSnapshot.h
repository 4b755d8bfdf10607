#pragma once

// The VT snapshot of a surface: bytes that rebuild its palette, its rows and
// its cursor's pen in a fresh terminal of the same size.

#include <cstdint>

#include "base/Allocator.h"
#include "surface/CoreSurface.h"

namespace nimbrel::embed {

// Formats the surface's terminal under its renderer-state lock into memory
// of `allocator`, of exactly the snapshot's length, and stores it in the
// outputs. False, logged when formatting failed, with the outputs untouched.
bool vtSnapshot(surface::CoreSurface& core, Allocator& allocator, const char** out_bytes,
                std::uint64_t* out_len) noexcept;

}  // namespace nimbrel::embed
