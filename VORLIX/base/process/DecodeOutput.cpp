#include <cstdint>

#include "base/Utf8.h"
#include "base/process/ProcessRunner.h"

namespace vorlix::ProcessRunner {

namespace {

bool isContinuationByte(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

// The length a lead byte announces: 110xxxxx 2, 1110xxxx 3, 11110xxx and
// above 4, any other 1.
std::size_t announcedLength(char byte) {
  const auto value = static_cast<std::uint8_t>(byte);
  if (value >= 0xF0) return 4;
  if (value >= 0xE0) return 3;
  if (value >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string decodeOutput(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  // A character that the output cap cut in half is dropped, not replaced.
  std::size_t start = bytes.size();
  for (int stepped = 0; stepped < 3 && start > 0 && isContinuationByte(bytes[start - 1]); ++stepped) --start;
  // Only continuation bytes: nothing starts a character.
  if (start == 0) return {};
  --start;
  if (announcedLength(bytes[start]) > bytes.size() - start) bytes = bytes.substr(0, start);
  return replacingInvalidUtf8(bytes);
}

}  // namespace vorlix::ProcessRunner
