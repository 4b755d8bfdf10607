#pragma once

// The io side's copy of a configuration, which a surface hands its io
// thread: built here since only the surface knows when one is due.

#include "base/Allocator.h"
#include "base/Error.h"
#include "termio/DerivedConfig.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::surface {

// The colours and terminal settings the io thread answers from, the
// enquiry response copied into an arena of `allocator`. OutOfMemory.
[[nodiscard]] Result<termio::DerivedConfig> ioConfigOf(Allocator& allocator, const config::Config& config) noexcept;

}  // namespace nimbrel::surface
