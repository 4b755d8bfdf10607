#pragma once

// For tests: what is waiting to be read on a descriptor (a pipe, a
// pseudo-terminal's controller), gathered until it stays quiet for 200 ms.

#include <poll.h>
#include <unistd.h>

#include <string>

namespace nimbrel::testing {

inline std::string pendingBytes(int descriptor) {
  std::string text;
  char buffer[256];
  pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
  while (::poll(&ready, 1, 200) == 1 && (ready.revents & POLLIN) != 0) {
    const ssize_t got = ::read(descriptor, buffer, sizeof(buffer));
    if (got <= 0) break;
    text.append(buffer, std::size_t(got));
  }
  return text;
}

}  // namespace nimbrel::testing
