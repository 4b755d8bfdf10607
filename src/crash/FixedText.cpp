/*
 * Builds text in a buffer of fixed size, with digits and escapes produced by hand. Every character
 * goes through put, which drops what does not fit and sets cut_off_; the calls can be chained, and
 * none reports the loss itself.
 */
#include "crash/FixedText.h"

#include <array>

namespace nimbrel::crash {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

}  // namespace

FixedText& FixedText::put(char c) noexcept {
  if (size_ < buffer_.size()) buffer_[size_++] = c;
  else cut_off_ = true;
  return *this;
}

FixedText& FixedText::append(std::string_view text) noexcept {
  for (const char c : text) put(c);
  return *this;
}

FixedText& FixedText::decimal(std::uint64_t value) noexcept {
  // The largest 64-bit value, 18446744073709551615, has 20 digits.
  std::array<char, 20> digits{};
  std::size_t count = 0;
  // Runs at least once, so 0 gives "0". Digits come out lowest first and are put in reverse.
  do {
    digits[count++] = char('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) put(digits[--count]);
  return *this;
}

FixedText& FixedText::signedDecimal(std::int64_t value) noexcept {
  if (value >= 0) return decimal(std::uint64_t(value));
  put('-');
  // Negates as unsigned because the lowest int64_t has no positive counterpart; it comes out as
  // 9223372036854775808.
  return decimal(std::uint64_t(0) - std::uint64_t(value));
}

FixedText& FixedText::hex(std::uint64_t value) noexcept {
  append("0x");
  // Starts at the top four bits and skips zeros, but stops at shift 0 so that 0 gives "0x0"; 0x1a
  // starts at shift 4.
  int shift = 60;
  while (shift > 0 && ((value >> shift) & 0xf) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) put(hex_digits[(value >> shift) & 0xf]);
  return *this;
}

FixedText& FixedText::hexBytes(std::span<const std::uint8_t> bytes) noexcept {
  for (const std::uint8_t byte : bytes) put(hex_digits[byte >> 4]).put(hex_digits[byte & 0xf]);
  return *this;
}

FixedText& FixedText::jsonString(std::string_view text) noexcept {
  put('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') put('\\').put(c);
    else if (byte < 0x20) append("\\u00").put(hex_digits[byte >> 4]).put(hex_digits[byte & 0xf]);
    else put(c);
  }
  return put('"');
}

}  // namespace nimbrel::crash
