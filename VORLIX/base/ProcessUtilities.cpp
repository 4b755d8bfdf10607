/*
 * Sends text whole to a descriptor, through writeAll, or to a stdio stream, which is flushed too,
 * so buffered bytes that fail count as failure.
 */
#include "base/ProcessUtilities.h"

#include "base/FileDescriptor.h"

namespace vorlix {

bool writeText(int fd, std::string_view text) { return writeAll(fd, text); }

bool writeText(std::FILE* stream, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const std::size_t now = std::fwrite(text.data() + written, 1, text.size() - written, stream);
    if (now == 0) return false;
    written += now;
  }
  return std::fflush(stream) == 0;
}

}  // namespace vorlix
