/*
 * Reads backslash escapes and decodes texts that contain them. decodeInto copies plain bytes and
 * hands each backslash to parseOne, which returns the code point and moves the index past the
 * escape, where the loop goes on. When parseOne fails it leaves the index alone and reports where
 * the escape began; decodeInto reduces this to InvalidString.
 */
#include "base/Escapes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/NumberText.h"
#include "base/Utf8.h"
#include "base/Writer.h"

namespace nimbrel::config::escapes {

namespace {

constexpr char32_t largest_codepoint = 0x10FFFF;

struct SimpleEscape {
  char letter;
  char32_t value;
};

constexpr std::array<SimpleEscape, 6> simple_escapes = {{
    {'"', '"'}, {'\'', '\''}, {'\\', '\\'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
}};

}  // namespace

std::expected<char32_t, InvalidEscape> parseOne(std::string_view text, std::size_t& index) noexcept {
  const std::size_t start = index;
  const auto invalid = [start](bool unfinished) { return std::unexpected(InvalidEscape{unfinished, start}); };
  if (start + 1 >= text.size()) return invalid(true);

  const char letter = text[start + 1];
  if (const auto* simple = std::ranges::find(simple_escapes, letter, &SimpleEscape::letter);
      simple != simple_escapes.end()) {
    index = start + 2;
    return simple->value;
  }
  if (letter == 'x') {
    // May be shorter than two digits at the end of the text. A wrong digit is reported before a
    // missing one, so "\xg" is invalid, not unfinished.
    const std::string_view digits = text.substr(start + 2, 2);
    char32_t value = 0;
    for (const char c : digits) {
      const std::optional<unsigned> digit = input::digitValue(c, 16);
      if (!digit) return invalid(false);
      value = value * 16 + *digit;
    }
    if (digits.size() < 2) return invalid(true);
    index = start + 4;
    return value;
  }
  if (letter != 'u') return invalid(false);

  std::size_t at = start + 2;
  if (at == text.size()) return invalid(true);
  if (text[at] != '{') return invalid(false);
  char32_t value = 0;
  const std::size_t first_digit = ++at;
  for (; at < text.size() && text[at] != '}'; ++at) {
    const std::optional<unsigned> digit = input::digitValue(text[at], 16);
    if (!digit) return invalid(false);
    value = value * 16 + *digit;
    // Checked after each digit, so the value is at most 0x10FFFF before it is multiplied by 16 and
    // cannot overflow, however many digits follow.
    if (value > largest_codepoint) return invalid(false);
  }
  if (at == text.size()) return invalid(true);
  if (at == first_digit) return invalid(false);
  index = at + 1;
  return value;
}

Result<std::string_view> decodeInto(std::span<char> buffer, std::string_view text) noexcept {
  input::SpanWriter out(buffer);
  for (std::size_t index = 0; index < text.size();) {
    if (text[index] != '\\') {
      TRY(out.write(text.substr(index++, 1)));
      continue;
    }
    const auto value = parseOne(text, index);
    if (!value) return fail(Error::InvalidString);
    if (unicode::isSurrogate(*value)) return fail(Error::Utf8CannotEncodeSurrogateHalf);
    TRY(out.write(unicode::encodeUtf8(*value).view()));
  }
  return out.written();
}

}  // namespace nimbrel::config::escapes
