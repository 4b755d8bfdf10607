/*
 * Fills the span through getrandom, asking again for the rest after a short read or an
 * interruption by a signal.
 */
#include "base/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace vorlix {

bool systemRandomBytes(std::span<std::uint8_t> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace vorlix
