/*
 * Fills 16 bytes from the kernel, stamps the version and variant on them and spells them out,
 * using only fixed-size arrays.
 */
#include "crash/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace nimbrel::crash {

UuidText newUuid() noexcept {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t got = 0; got < bytes.size();) {
    // A short or interrupted read loops to ask for the rest.
    const ssize_t count = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (count > 0) got += std::size_t(count);
    else if (count < 0 && errno != EINTR) break;  // the zero bytes left still make a valid name
  }
  // The high digit becomes 4: 0xff turns into 0x4f.
  bytes[6] = std::uint8_t((bytes[6] & 0x0f) | 0x40);
  // The top two bits become 10, so the digit is 8, 9, a or b: 0xff turns into 0xbf.
  bytes[8] = std::uint8_t((bytes[8] & 0x3f) | 0x80);

  constexpr char digits[] = "0123456789abcdef";
  UuidText text{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // 32 digits and these 4 dashes fill the 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
    text[at++] = digits[bytes[i] >> 4];
    text[at++] = digits[bytes[i] & 0x0f];
  }
  return text;
}

}  // namespace nimbrel::crash
