// OSC 66, kitty's text sizing protocol: ":"-separated key=value metadata, ";"
// and the text to print at that size.

#include <bit>

#include "platform/log/Log.h"
#include "terminal/color/TextReading.h"
#include "terminal/osc/CommandParsers.h"
#include "terminal/osc/Tokens.h"

namespace nimbrel::terminal::osc {

namespace {

constexpr Scope text_sizing_scope = "kitty_text_sizing";

using VAlign = KittyTextSizing::VAlign;
using HAlign = KittyTextSizing::HAlign;

// One metadata key, with the inclusive range its value must lie in. The range is checked before
// `set` runs, so setters store the value without a check of their own.
struct Field {
  char key;
  std::uint8_t min;
  std::uint8_t max;
  void (*set)(KittyTextSizing&, std::uint8_t);
};

// For v and h the range is also what bounds the cast to the enumeration, so a new alignment needs
// its row's maximum raised too. The scale starts at 1, which makes "s=0" invalid.
constexpr Field fields[] = {
    {'s', 1, 7, [](KittyTextSizing& sizing, std::uint8_t value) { sizing.scale = value; }},
    {'w', 0, 7, [](KittyTextSizing& sizing, std::uint8_t value) { sizing.width = value; }},
    {'n', 0, 15, [](KittyTextSizing& sizing, std::uint8_t value) { sizing.numerator = value; }},
    {'d', 0, 15, [](KittyTextSizing& sizing, std::uint8_t value) { sizing.denominator = value; }},
    {'v', 0, 2, [](KittyTextSizing& sizing, std::uint8_t value) { sizing.valign = VAlign(value); }},
    {'h', 0, 2, [](KittyTextSizing& sizing, std::uint8_t value) { sizing.halign = HAlign(value); }},
};

// Values are read as unsigned 4-bit numbers.
constexpr std::uint64_t max_value = 15;

// Shared by values that do not parse and values out of range, so the log line is the same for "s="
// and "s=9".
void logInvalidValue(char key) {
  log(Level::warning, text_sizing_scope, "invalid value for key '{}': {}", key, Error::InvalidValue);
}

// One key=value part of the metadata; a malformed part is logged and skipped.
void applyPart(std::string_view part, KittyTextSizing& sizing) {
  const std::size_t equals = part.find('=');
  // This test has to come before the next one, which npos would satisfy as well. "s" is a key
  // without a value; "ss" and the empty part fall through and are logged as bad keys.
  if (equals == std::string_view::npos && part.size() == 1) {
    log(Level::warning, text_sizing_scope, "missing value");
    return;
  }
  if (equals != 1) {
    log(Level::warning, text_sizing_scope, "key must be a single character");
    return;
  }
  const char key = part[0];
  const std::string_view rest = part.substr(equals + 1);
  // The value ends at a further "=": for "s=2=3" the rest is "2=3" and "2" is parsed. With no
  // further "=", find gives npos and substr takes the whole rest.
  const std::optional<std::uint64_t> value =
      terminal::color::parseUnsignedWithSign(rest.substr(0, rest.find('=')), max_value);
  if (!value) {
    logInvalidValue(key);
    return;
  }
  for (const Field& field : fields) {
    if (field.key != key) continue;
    // A value can fit in 4 bits and still be too large for its key. "s=3:s=9" logs the 9 and keeps
    // the scale of 3 set before it.
    if (*value < field.min || *value > field.max) {
      logInvalidValue(key);
    } else {
      field.set(sizing, std::uint8_t(*value));
    }
    // Returning on the first matching row, whether or not the value was stored, keeps the unknown
    // key warning for keys that match no row.
    return;
  }
  log(Level::warning, text_sizing_scope, "unknown key: '{}'", key);
}

// Valid UTF-8 without C0 controls, DEL or C1 controls.
bool isEscapeCodeSafeUtf8(std::string_view text) {
  // The smallest code point a sequence of each length may encode.
  constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = std::uint8_t(text[i]);
    // The leading one bits give the sequence length: none for ASCII, two to four for a lead byte.
    // Exactly one marks a continuation byte, which cannot start a sequence.
    const int ones = std::countl_one(lead);
    if (ones == 1 || ones > 4) return false;
    const std::size_t length = ones == 0 ? 1 : std::size_t(ones);
    // Must come before the continuation bytes are read, since a sequence cut short would run past
    // the end of the text.
    if (text.size() - i < length) return false;
    // The mask drops the length bits and the zero after them. For E2 82 AC it is 0x0F, leaving 2;
    // the two continuation bytes then add six bits each, giving 0x82 and finally 0x20AC.
    char32_t codepoint = ones == 0 ? lead : lead & (0xFFu >> (ones + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto continuation = std::uint8_t(text[i + k]);
      if ((continuation & 0xC0) != 0x80) return false;
      codepoint = (codepoint << 6) | (continuation & 0x3F);
    }
    // Overlong forms decode to a value too small for their length: C0 AF gives 0x2F, below the
    // 0x80 that two bytes start at. ED A0 80 gives 0xD800, a surrogate.
    const bool well_formed = codepoint >= smallest_of_length[length] && codepoint <= 0x10FFFF &&
                             (codepoint < 0xD800 || codepoint > 0xDFFF);
    // Checked on the code point, not the bytes, because C1 controls take two bytes in UTF-8: C2 85
    // is U+0085.
    const bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint <= 0x9F);
    if (!well_formed || control) return false;
    i += length;
  }
  return true;
}

}  // namespace

// The first ";" splits the text, so the payload may hold more of them. A bad payload rejects the
// command before the metadata is looked at; bad metadata costs just the part it is in.
std::optional<Command> parseTextSizing(std::string_view text) {
  const std::size_t separator = text.find(';');
  if (separator == std::string_view::npos) {
    log(Level::warning, text_sizing_scope, "missing semicolon before payload");
    return std::nullopt;
  }
  const std::string_view payload = text.substr(separator + 1);
  if (payload.size() > KittyTextSizing::max_payload_bytes) {
    log(Level::warning, text_sizing_scope, "payload is too long");
    return std::nullopt;
  }
  if (!isEscapeCodeSafeUtf8(payload)) {
    log(Level::warning, text_sizing_scope, "payload is not escape code safe UTF-8");
    return std::nullopt;
  }

  // The payload runs to the end of `text`, so the 0 byte that TerminatedString requires has to
  // follow `text` itself.
  KittyTextSizing sizing{.text = TerminatedString(payload)};
  const std::string_view metadata = text.substr(0, separator);
  // Tokens yields one empty piece for an empty text, which applyPart would log as a bad key, so
  // ";hi" has to return here.
  if (metadata.empty()) return sizing;
  Tokens parts(metadata, ':');
  while (const std::optional<std::string_view> part = parts.next()) applyPart(*part, sizing);
  return sizing;
}

}  // namespace nimbrel::terminal::osc
