#pragma once

// The token counts one request reported.

#include <cstdint>

namespace vorlix {

struct LLMUsage {
  std::int64_t input = 0;
  std::int64_t output = 0;
  std::int64_t cacheRead = 0;
  std::int64_t cacheCreation = 0;
  std::int64_t reasoning = 0;

  friend bool operator==(const LLMUsage&, const LLMUsage&) = default;
};

}  // namespace vorlix
