#pragma once

// The log of the provider clients' HTTP path.

#include "base/Logger.h"

namespace vorlix::StreamingHTTP {

inline constexpr Logger streamingLog{"streaming-http"};

}  // namespace vorlix::StreamingHTTP
