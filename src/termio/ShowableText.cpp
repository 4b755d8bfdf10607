#include "termio/ShowableText.h"

#include <cstdint>

#include "terminal/UTF8Decoder.h"

namespace nimbrel::termio {

bool isShowableText(std::string_view text) noexcept {
  using terminal::UTF8Decoder;
  std::uint8_t state = UTF8Decoder::accept;
  std::uint8_t previous = 0;
  for (const char c : text) {
    const auto byte = std::uint8_t(c);
    state = UTF8Decoder::transitions[state + UTF8Decoder::byte_class[byte]];
    if (state == UTF8Decoder::reject) return false;
    // U+0080 to U+009F are the two bytes C2 80 to C2 9F.
    if (byte < 0x20 || byte == 0x7F || (previous == 0xC2 && byte <= 0x9F)) return false;
    previous = byte;
  }
  return state == UTF8Decoder::accept;
}

}  // namespace nimbrel::termio
