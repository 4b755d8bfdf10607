#pragma once

// Memory mapped from the system in whole pages: for a buffer that may grow
// large, whose pages go back to the system as soon as it is released.

#include "base/Allocator.h"

namespace nimbrel::platform {

// Blocks start on a page; an alignment beyond a page cannot be had. A block
// grows in place while its last page has room, or where the system can
// extend its mapping.
Allocator& pageAllocator() noexcept;

}  // namespace nimbrel::platform
