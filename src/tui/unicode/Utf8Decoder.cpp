#include "tui/unicode/Utf8Decoder.h"

#include <cstdint>

#include "terminal/UTF8Decoder.h"

namespace nimbrel::tui::unicode {

std::optional<char32_t> Utf8Decoder::next() noexcept {
  using Dfa = terminal::UTF8Decoder;
  if (position_ == bytes_.size()) return std::nullopt;
  std::uint8_t state = Dfa::accept;
  char32_t codepoint = 0;
  while (position_ < bytes_.size()) {
    const auto byte = std::uint8_t(bytes_[position_]);
    const std::uint8_t kind = Dfa::byte_class[byte];
    const std::uint8_t following = Dfa::transitions[state + kind];
    if (following == Dfa::reject) {
      // A byte that cannot continue the sequence may well start the next one.
      if (state == Dfa::accept) ++position_;
      return Dfa::replacement;
    }
    codepoint = state == Dfa::accept ? (0xFFu >> kind) & byte : (codepoint << 6) | (byte & 0x3Fu);
    state = following;
    ++position_;
    if (state == Dfa::accept) return codepoint;
  }
  // The text ends inside a sequence.
  return Dfa::replacement;
}

}  // namespace nimbrel::tui::unicode
