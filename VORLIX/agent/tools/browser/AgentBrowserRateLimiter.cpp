/*
 * Decides whether a chat's browser call may run now, refilling the chat's bucket lazily on each
 * call instead of by a timer.
 */
#include "agent/tools/browser/AgentBrowserRateLimiter.h"

#include <algorithm>

#include "base/MainQueue.h"
#include "base/MainThread.h"

namespace vorlix {

bool AgentBrowserRateLimiter::allow(const std::optional<UUID>& chatId) {
  assertMainThread("AgentBrowserRateLimiter::allow");
  const std::chrono::steady_clock::time_point now = MainQueue::shared().now();
  const auto [found, made] = buckets_.try_emplace(chatId, Bucket{.tokens = capacity, .refilled = now});
  Bucket& bucket = found->second;
  if (!made && now > bucket.refilled) {
    const double elapsed = std::chrono::duration<double>(now - bucket.refilled).count();
    // After half a second 0.5 x 20 = 10 tokens come back: 4 become 14, while 25 stop at 30.
    bucket.tokens = std::min(capacity, bucket.tokens + elapsed * tokensPerSecond);
    bucket.refilled = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace vorlix
