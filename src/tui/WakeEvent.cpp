#include "tui/WakeEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/Errno.h"

namespace nimbrel::tui {

Result<WakeEvent> WakeEvent::open() noexcept {
  const int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (descriptor < 0) return fail(platform::errorFromErrno(errno));
  return WakeEvent(descriptor);
}

WakeEvent::~WakeEvent() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void WakeEvent::signal() noexcept {
  const std::uint64_t one = 1;
  // Fails only when the counter is full, and then it is readable already.
  while (::write(descriptor_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

}  // namespace nimbrel::tui
