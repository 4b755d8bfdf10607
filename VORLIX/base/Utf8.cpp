/*
 * Decodes UTF-8 one scalar at a time. Validation, replacement, the control character search and
 * the UTF-16 counts walk the text with the same decoder and move on by the length it returns,
 * which is at least 1, so each walk ends. The two prefix functions only look for continuation
 * bytes (10xxxxxx) and do not check that the text is well-formed.
 */
#include "base/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace vorlix {

namespace {

constexpr char32_t replacement_character = 0xFFFD;
constexpr std::string_view replacement_bytes = "\xEF\xBF\xBD";

// A length of 0 marks a byte that cannot begin a sequence: 80..C1 and F5..FF.
struct LeadByte {
  std::size_t length;
  // The range of the byte after the lead; later ones are 80..BF.
  std::uint8_t second_low;
  std::uint8_t second_high;
};

// Table 3-7 of the Unicode standard: the well-formed byte sequences.
LeadByte leadByte(std::uint8_t byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  // A second byte below A0 would be an overlong form of a value under U+0800.
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  // A0..BF here would give the surrogates U+D800..U+DFFF. This test must stay before the E1..EF
  // range, which includes ED.
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  // A second byte of 90 or more would pass U+10FFFF, the last code point.
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

Utf8Scalar decodeUtf8Scalar(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<std::uint8_t>(text[offset]);
  const LeadByte shape = leadByte(lead);
  if (shape.length == 1) return {lead, 1, true};
  if (shape.length == 0) return {replacement_character, 1, false};
  // Keeps the payload bits of the lead: a length of 3 gives the mask 0x0F. E2 82 AC starts as 2,
  // becomes 0x82 and ends as 0x20AC.
  char32_t value = lead & (0xFF >> (shape.length + 1));
  for (std::size_t index = 1; index < shape.length; ++index) {
    if (offset + index >= text.size()) return {replacement_character, index, false};
    const auto byte = static_cast<std::uint8_t>(text[offset + index]);
    const std::uint8_t low = index == 1 ? shape.second_low : 0x80;
    const std::uint8_t high = index == 1 ? shape.second_high : 0xBF;
    // The byte that does not fit is not taken, since it may begin the next scalar: E2 82 41 gives
    // one invalid scalar of length 2, then "A".
    if (byte < low || byte > high) return {replacement_character, index, false};
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, shape.length, true};
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    if (!scalar.valid) return false;
    offset += scalar.length;
  }
  return true;
}

std::string replacingInvalidUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    if (scalar.valid) {
      result.append(text.substr(offset, scalar.length));
    } else {
      result.append(replacement_bytes);
    }
    offset += scalar.length;
  }
  return result;
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t count) {
  const auto isContinuation = [](char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; };
  std::size_t at = 0;
  for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
    ++at;
    while (at < text.size() && isContinuation(text[at])) ++at;
  }
  return at;
}

bool containsControlCharacter(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    // The cast keeps a byte such as 0x9B from widening as a negative number and missing the range
    // below.
    const char32_t value = scalar.valid ? scalar.value : static_cast<unsigned char>(text[at]);
    if (value < 0x20 || (value >= 0x7F && value <= 0x9F)) return true;
    at += scalar.length;
  }
  return false;
}

namespace {

// Scalars above the Basic Multilingual Plane, the four-byte ones, take a
// surrogate pair.
std::size_t utf16Units(const Utf8Scalar& scalar) { return scalar.valid && scalar.length == 4 ? 2 : 1; }

}  // namespace

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    units += utf16Units(scalar);
    offset += scalar.length;
  }
  return units;
}

std::size_t utf8OffsetOfUtf16(std::string_view text, std::size_t units) {
  std::size_t offset = 0;
  for (std::size_t counted = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    counted += utf16Units(scalar);
    // Tested before the offset moves, so a position inside a pair stays in front of it: for one
    // emoji and `units` 1, 2 > 1 stops at offset 0.
    if (counted > units) break;
    offset += scalar.length;
  }
  return offset;
}

std::string_view utf16Slice(std::string_view text, std::size_t from, std::size_t to) {
  const std::size_t start = utf8OffsetOfUtf16(text, from);
  const std::size_t end = utf8OffsetOfUtf16(text, to);
  return end > start ? text.substr(start, end - start) : std::string_view();
}

std::size_t utf8PrefixWithinBytes(std::string_view text, std::size_t maxBytes) {
  // `text[end]` is the first byte left out. While it is a continuation byte the cut is inside a
  // sequence, so a three-byte character with `maxBytes` 2 is left out whole.
  std::size_t end = std::min(maxBytes, text.size());
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace vorlix
