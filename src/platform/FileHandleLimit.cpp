#include "platform/FileHandleLimit.h"

#include <cerrno>

#include "platform/log/Log.h"

namespace nimbrel::platform {

namespace {

class SystemCalls final : public FileLimitCalls {
 public:
  bool get(rlimit& limits) noexcept override { return ::getrlimit(RLIMIT_NOFILE, &limits) == 0; }
  bool set(const rlimit& limits) noexcept override { return ::setrlimit(RLIMIT_NOFILE, &limits) == 0; }
};

// Above this the search for an unbounded hard limit does not look.
constexpr rlim_t search_ceiling = rlim_t(1) << 20;

}  // namespace

FileLimitCalls& systemFileLimitCalls() noexcept {
  static SystemCalls calls;
  return calls;
}

std::optional<FileLimits> raiseFileHandleLimit(FileLimitCalls& calls) noexcept {
  rlimit limits{};
  errno = 0;
  if (!calls.get(limits) && errno != 0) {
    log(Level::warning, "os", "failed to query file handle limit, may limit max windows");
    return std::nullopt;
  }
  const FileLimits found{.current = limits.rlim_cur, .maximum = limits.rlim_max};
  if (limits.rlim_cur >= limits.rlim_max) return found;

  if (limits.rlim_max != RLIM_INFINITY) {
    (void)calls.set({.rlim_cur = limits.rlim_max, .rlim_max = limits.rlim_max});
    return found;
  }
  // The system names no bound, yet refuses values above its own: halve the
  // range until the largest accepted value is found.
  rlim_t low = limits.rlim_cur;
  rlim_t high = search_ceiling;
  while (low + 1 < high) {
    const rlim_t middle = low + (high - low) / 2;
    if (calls.set({.rlim_cur = middle, .rlim_max = limits.rlim_max})) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return found;
}

}  // namespace nimbrel::platform
