#pragma once

// The brake on runaway loops of browser tool calls: a token bucket per
// chat (calls without a chat share one) of at most 30 tokens, refilled at 20
// a second on the main queue's clock; a new bucket is full, each allowed call
// takes a token, and a call finding less than one is refused. Main thread.

#include <chrono>
#include <map>
#include <optional>

#include "agent/core/InstalledSlot.h"
#include "base/UUID.h"

namespace vorlix {

class AgentBrowserRateLimiter : public InstalledSlot<AgentBrowserRateLimiter> {
 public:
  static constexpr double capacity = 30;
  static constexpr double tokensPerSecond = 20;

  bool allow(const std::optional<UUID>& chatId);

 private:
  struct Bucket {
    double tokens = capacity;
    std::chrono::steady_clock::time_point refilled;
  };

  std::map<std::optional<UUID>, Bucket> buckets_;
};

}  // namespace vorlix
