#pragma once

// Reading an image file whole, for the background image.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "terminal/kitty/ByteBuffer.h"

namespace nimbrel::renderer {

// The bytes of the regular file at `path` (zero-terminated; relative to the
// working directory), at most 4294967295 of them. The file is opened without
// blocking, so that a FIFO or a device named by mistake cannot stall the
// caller; anything but a regular file is refused as NotAFile. A failure is
// logged under "generic_renderer" as "error opening background image file"
// or "error reading background image file", the path in double quotes and
// the error's name, and gives nothing.
std::optional<terminal::kitty::graphics::ByteBuffer> readBackgroundImageFile(std::string_view path,
                                                                             Allocator& allocator) noexcept;

}  // namespace nimbrel::renderer
