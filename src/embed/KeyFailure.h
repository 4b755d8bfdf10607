#pragma once

// The line an app's or a surface's key logs when its handling failed.

#include "base/Error.h"
#include "platform/log/Log.h"

namespace nimbrel::embed {

inline void logKeyFailure(Error error) noexcept {
  log(Level::warning, "embedded_window", "error processing key event err={}", error);
}

}  // namespace nimbrel::embed
