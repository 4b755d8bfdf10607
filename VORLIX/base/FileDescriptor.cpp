/*
 * Repeats the raw read and write calls until the job is done, since one call may move fewer bytes
 * than asked and a signal may interrupt it.
 */
#include "base/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vorlix {

std::optional<std::string> readAll(int fd, std::size_t limit) {
  std::string text;
  char buffer[16384];
  while (text.size() < limit) {
    // Asks for no more than is still missing: with a limit of 40'000 and two full buffers read,
    // the third call asks for 7232 bytes.
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
    if (got < 0 && errno == EINTR) continue;
    // Bytes read before the error are dropped.
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace vorlix
