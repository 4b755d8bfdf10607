/*
 * Checks base64 text completely before any of it is decoded, then passes it to
 * terminal::simd::base64Decode in two parts. base64DecodedLength settles shape, alphabet and size,
 * and decodeBase64 calls it first, so malformed text leaves the destination untouched.
 */
#include "tui/Base64Decode.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "terminal/simd/Base64.h"

namespace nimbrel::tui {
namespace {

constexpr std::size_t group = 4;

bool inAlphabet(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Result<std::size_t> base64DecodedLength(std::string_view source) noexcept {
  if (source.size() % group != 0) return fail(Error::InvalidPadding);
  // At most two "=" are counted, so a third stays in the checked part and fails as
  // InvalidCharacter. "YQ==" has two and gives 1 * 3 - 2 = 1 byte.
  std::size_t padding = 0;
  while (padding < 2 && padding < source.size() && source[source.size() - 1 - padding] == '=') ++padding;
  for (const char c : source.substr(0, source.size() - padding)) {
    if (!inAlphabet(c)) return fail(Error::InvalidCharacter);
  }
  return source.size() / group * 3 - padding;
}

Result<void> decodeBase64(std::span<char> destination, std::string_view source) noexcept {
  const std::size_t length = TRY(base64DecodedLength(source));
  if (destination.size() != length) return fail(Error::InvalidPadding);
  // Without a last group the subtraction below would wrap round.
  if (source.empty()) return {};

  // The core's decoder writes whole groups of three, so the last group, the
  // one that may be padded, goes through a buffer of its own.
  const std::string_view whole = source.substr(0, source.size() - group);
  auto* out = reinterpret_cast<std::uint8_t*>(destination.data());
  const std::size_t written = TRY(terminal::simd::base64Decode(bytesOf(whole), out));
  std::array<std::uint8_t, 3> last{};
  const std::size_t tail = TRY(terminal::simd::base64Decode(bytesOf(source.substr(whole.size())), last.data()));
  if (written + tail != length) return fail(Error::InvalidCharacter);
  // Only the bytes that count are copied: for "YQ==" one of the three, which just fills the
  // destination.
  std::copy_n(last.begin(), tail, out + written);
  return {};
}

}  // namespace nimbrel::tui
