/*
 * Turns bytes into the inside of a quoted string, without the quotes themselves. The loop writes
 * the longest run of plain bytes in one call, then a single escape, until nothing is left. A
 * writer error ends it at once, with the earlier pieces already written.
 */
#include "input/Action.h"

#include <array>

namespace nimbrel::input::Binding {

namespace {

// Bytes from 0x80 up are not plain, so UTF-8 is escaped byte by byte: é becomes \xc3\xa9.
constexpr bool isPlain(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\'; }

std::string_view shortEscape(char byte) {
  switch (byte) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      return {};
  }
}

}  // namespace

Result<void> formatEscaped(std::string_view bytes, Writer& out) noexcept {
  constexpr std::string_view hex_digits = "0123456789abcdef";
  while (!bytes.empty()) {
    std::size_t plain = 0;
    while (plain < bytes.size() && isPlain(static_cast<unsigned char>(bytes[plain]))) ++plain;
    TRY(out.write(bytes.substr(0, plain)));
    bytes.remove_prefix(plain);
    if (bytes.empty()) break;

    const auto byte = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    if (const std::string_view escape = shortEscape(char(byte)); !escape.empty()) {
      TRY(out.write(escape));
    } else {
      // The byte is unsigned, so both halves index within the 16 digits: 0x1b gives 1 and b.
      const std::array<char, 4> hex = {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 0xF]};
      TRY(out.write({hex.data(), hex.size()}));
    }
  }
  return {};
}

}  // namespace nimbrel::input::Binding
