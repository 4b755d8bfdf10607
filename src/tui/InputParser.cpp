/*
 * Turns the bytes at the front of the terminal's input into at most one event and says how many
 * bytes that used. The first byte picks the path: ESC leads to the sequence parsers, which choose
 * by the second byte and then by the final byte or command number, other control bytes become
 * keys, and the rest is read as one grapheme cluster. The helpers keep no state between calls. The
 * only state is the skip state of the parser object, set when an unfinished sequence fills the
 * buffer and consulted before anything else on the next call, so one parser must see the reads of
 * one stream in order.
 */
#include "tui/InputParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "base/NumberText.h"
#include "base/Utf8.h"
#include "platform/log/Log.h"
#include "tui/Base64Decode.h"
#include "tui/ColorSpec.h"
#include "tui/unicode/GraphemeIterator.h"
#include "tui/unicode/Utf8Decoder.h"

namespace nimbrel::tui {
namespace {

using ParseResult = Parser::Result;

constexpr char esc = 27;
constexpr char bel = 7;
constexpr char32_t escape_key = 27;
constexpr char32_t backspace_key = 127;
constexpr char32_t largest_codepoint = 0x10FFFF;
constexpr std::string_view replacement_bytes = "\xEF\xBF\xBD";

// No event and no bytes used means "call again with these same bytes and more". Anything refused
// for good must therefore use at least one byte, or the reader would wait on it until the buffer
// is full.
constexpr ParseResult incomplete{std::nullopt, 0};
constexpr ParseResult dropped(std::size_t n) { return {std::nullopt, n}; }
ParseResult event(Event e, std::size_t n) { return {std::move(e), n}; }

std::uint8_t byteAt(std::string_view text, std::size_t i) { return std::uint8_t(text[i]); }

// For input that is refused because of its content: the warning names the error, and the bytes are
// used up so that parsing goes on behind them.
ParseResult droppedFor(Error error, std::size_t n) {
  log(Level::warning, "vaxis_parser", "dropped input err=error.{}", errorName(error));
  return dropped(n);
}

Key keyOf(char32_t codepoint, std::uint8_t mods = 0) {
  Key key;
  key.codepoint = codepoint;
  key.mods = mods;
  return key;
}

// Numbers inside sequences: unsigned decimal, no sign, at most `max`.
template <class T>
std::optional<T> number(std::string_view text, std::uint32_t max = std::numeric_limits<T>::max()) {
  // A sign is turned away here, before the general integer parser sees the text, so "+5" is no
  // modifier and "-1" no mouse code.
  if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  const nimbrel::Result<std::uint32_t> value = input::parseInteger<std::uint32_t>(text);
  // The value is read as 32 bits and checked before it is narrowed, so 256 asked for as a
  // std::uint8_t fails instead of becoming 0.
  if (!value || *value > max) return std::nullopt;
  return T(*value);
}

// The `index`-th piece of `text` cut at `separator`; nothing when it has fewer.
std::optional<std::string_view> field(std::string_view text, char separator, std::size_t index) {
  // For "1;5:3" cut at ';', index 1 gives "5:3" and index 2 gives nothing. Index 0 never enters
  // the loop and so always has a value, possibly empty; callers dereference it without a check on
  // the strength of that.
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t cut = text.find(separator);
    if (cut == std::string_view::npos) return std::nullopt;
    text.remove_prefix(cut + 1);
  }
  return text.substr(0, text.find(separator));
}

// ":"-separated code points appended to the key's text as UTF-8.
bool appendCodepoints(KeyText& text, std::string_view codepoints) {
  for (std::size_t i = 0;; ++i) {
    // "65:768" gives "A" and then the bytes CC 80. The loop ends when the pieces run out; a bad
    // number, a surrogate or a full text fails the whole key.
    const std::optional<std::string_view> piece = field(codepoints, ':', i);
    if (!piece) return true;
    const std::optional<char32_t> codepoint = number<char32_t>(*piece, largest_codepoint);
    if (!codepoint || nimbrel::unicode::isSurrogate(*codepoint)) return false;
    if (!text.append(nimbrel::unicode::encodeUtf8(*codepoint).view())) return false;
  }
}

// The modifiers and event type of parameter 1 and the text of parameter 2,
// as the legacy and the kitty key reports share them.
std::optional<Event> keyEvent(Key key, std::string_view parameters) {
  bool release = false;
  if (const std::optional<std::string_view> mods = field(parameters, ';', 1)) {
    const std::string_view value = *field(*mods, ':', 0);
    if (!value.empty()) {
      const std::optional<std::uint8_t> encoded = number<std::uint8_t>(value);
      if (!encoded) return std::nullopt;
      // The wire value is the modifier bits plus one, so 5 becomes 4, which is ctrl. A 0 is kept
      // at 0, as subtracting would wrap to 255.
      key.mods = *encoded == 0 ? 0 : std::uint8_t(*encoded - 1);
    }
    // In "1;5:3" the 3 after the colon marks a release; any other event type, or none, leaves a
    // press.
    release = field(*mods, ':', 1) == "3";
  }
  if (const std::optional<std::string_view> text = field(parameters, ';', 2)) {
    if (!appendCodepoints(key.text, *text)) return std::nullopt;
  }
  if (release) return KeyRelease{key};
  return KeyPress{key};
}

// Keys named by a final byte, after SS3 or CSI.
std::optional<char32_t> letterKey(char final) {
  static constexpr std::array<std::pair<char, char32_t>, 11> keys{{
      {'A', 57352}, {'B', 57353}, {'C', 57351}, {'D', 57350}, {'E', 57427}, {'F', 57357},
      {'H', 57356}, {'P', 57364}, {'Q', 57365}, {'R', 57366}, {'S', 57367},
  }};
  for (const auto& [letter, key] : keys) {
    if (letter == final) return key;
  }
  return std::nullopt;
}

// Keys named by a number before "~".
std::optional<char32_t> tildeKey(std::uint16_t number) {
  static constexpr std::array<std::pair<std::uint16_t, char32_t>, 19> keys{{
      {2, 57348},  {3, 57349},  {5, 57354},  {6, 57355},  {7, 57356},  {8, 57357},  {11, 57364},
      {12, 57365}, {13, 57366}, {14, 57367}, {15, 57368}, {17, 57369}, {18, 57370}, {19, 57371},
      {20, 57372}, {21, 57373}, {23, 57374}, {24, 57375}, {57427, 57427},
  }};
  for (const auto& [code, key] : keys) {
    if (code == number) return key;
  }
  return std::nullopt;
}

ParseResult ss3(std::string_view input) {
  if (input.size() == 2) return incomplete;
  // A new escape starts here, so only the two bytes before it are dropped and the ESC is left for
  // the next call.
  if (input[2] == esc) return dropped(2);
  if (const std::optional<char32_t> key = letterKey(input[2])) return event(KeyPress{keyOf(*key)}, 3);
  log(Level::warning, "vaxis_parser", "unhandled ss3: {:x}", unsigned(byteAt(input, 2)));
  return dropped(3);
}

// DCS, SOS, PM and APC: skipped up to ESC and one more byte.
ParseResult controlString(std::string_view input) {
  const std::size_t end = input.find(esc, 2);
  // An ESC as the last byte is not enough: the byte after it belongs to the terminator and must be
  // used up with it, or it would show up as a typed key.
  if (end == std::string_view::npos || end + 1 == input.size()) return incomplete;
  // The check above ensures that there is a byte after the ESC found at 2 or later, so index 2
  // exists even for an empty string.
  if (input[1] == '_' && input[2] == 'G') return event(Capability::kitty_graphics, end + 2);
  return dropped(end + 2);
}

std::optional<Event> mouseEvent(std::uint16_t code, std::uint16_t col, std::uint16_t row, bool x10, bool release) {
  if ((code & 256) != 0) return MouseLeave{};
  Mouse mouse;
  // The terminal counts cells from 1 and the event from 0; a 0 on the wire stays 0 instead of
  // wrapping to 65535.
  mouse.col = col == 0 ? 0 : std::uint16_t(col - 1);
  mouse.row = row == 0 ? 0 : std::uint16_t(row - 1);
  // The button is what remains without the bits for modifiers (4, 8, 16) and movement (32): code
  // 65 stays 65, and code 35 leaves 3, which with movement means that no button is held.
  mouse.button = std::uint8_t(code & 0xC3);
  mouse.mods = std::uint8_t(((code & 4) != 0 ? Mouse::shift : 0) | ((code & 8) != 0 ? Mouse::alt : 0) |
                            ((code & 16) != 0 ? Mouse::ctrl : 0));
  if ((code & 32) != 0) {
    mouse.type = mouse.button == 3 ? MouseType::motion : MouseType::drag;
  } else if ((x10 && mouse.button == 3) || release) {
    mouse.type = MouseType::release;
  }
  return mouse;
}

std::optional<Event> sgrMouse(std::string_view parameters, bool release) {
  if (!parameters.starts_with('<')) return std::nullopt;
  parameters.remove_prefix(1);
  const std::optional<std::uint16_t> code = number<std::uint16_t>(*field(parameters, ';', 0));
  std::array<std::optional<std::uint16_t>, 2> position;
  for (std::size_t i = 0; i < position.size(); ++i) {
    const std::string_view text = field(parameters, ';', i + 1).value_or("");
    // An empty or absent coordinate counts as 1, the first cell, so "<28;;" lands on column 0, row
    // 0. A coordinate that is there but is no number refuses the report.
    position[i] = text.empty() ? std::optional<std::uint16_t>(1) : number<std::uint16_t>(text);
  }
  if (!code || !position[0] || !position[1]) return std::nullopt;
  return mouseEvent(*code, *position[0], *position[1], false, release);
}

std::optional<Event> kittyKey(std::string_view parameters) {
  const std::string_view codes = *field(parameters, ';', 0);
  const std::optional<char32_t> code = number<char32_t>(*field(codes, ':', 0), largest_codepoint);
  if (!code) return std::nullopt;
  Key key = keyOf(*code);
  const auto optionalCodepoint = [&](std::size_t index) -> std::optional<char32_t> {
    const std::optional<std::string_view> text = field(codes, ':', index);
    return text ? number<char32_t>(*text, largest_codepoint) : std::nullopt;
  };
  key.shifted_codepoint = optionalCodepoint(1);
  key.base_layout_codepoint = optionalCodepoint(2);

  std::optional<Event> result = keyEvent(key, parameters);
  // A third parameter has already supplied the text, and appending here would add a second one.
  if (!result || field(parameters, ';', 2)) return result;
  // Shift alone on a printable key: the terminal sends no text, but the key has one.
  Key& made = std::holds_alternative<KeyPress>(*result) ? std::get<KeyPress>(*result).key
                                                        : std::get<KeyRelease>(*result).key;
  constexpr std::uint8_t locks = Key::caps_lock | Key::num_lock;
  // The locks are masked out first: a wire value of 194 means bits 193, shift with both locks, and
  // still counts as shift alone. Shift with ctrl does not, and gets no text.
  if ((made.mods & ~locks) == Key::shift && made.codepoint >= 32 && made.codepoint <= 126) {
    // Only a to z change, 97 becoming 65; the other characters stay as they are, so shift with 1
    // gives "1".
    const char shifted = char(made.codepoint >= 'a' && made.codepoint <= 'z' ? made.codepoint - 32 : made.codepoint);
    made.shifted_codepoint = char32_t(shifted);
    (void)made.text.append(std::string_view(&shifted, 1));
  }
  return result;
}

std::optional<Event> colorScheme(std::string_view parameters) {
  if (!parameters.starts_with('?')) return std::nullopt;
  parameters.remove_prefix(1);
  const std::size_t semicolon = parameters.find(';');
  // An optional compared with a number is unequal when empty, so a parameter that does not parse
  // is refused along with the wrong ones.
  if (semicolon == std::string_view::npos || number<std::uint16_t>(parameters.substr(0, semicolon)) != 997) {
    return std::nullopt;
  }
  const std::string_view value = parameters.substr(semicolon + 1);
  if (value.starts_with('1')) return ColorScheme::light;
  if (value.starts_with('2')) return ColorScheme::dark;
  return std::nullopt;
}

std::optional<Event> windowSize(std::string_view parameters) {
  if (field(parameters, ';', 0) != "48") return std::nullopt;
  std::array<std::uint16_t, 4> values{};  // rows, columns, pixel height, pixel width
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::optional<std::string_view> text = field(parameters, ';', i + 1);
    // The two pixel sizes may be absent and then stay 0; rows and columns must be there.
    if (!text && i >= 2) continue;
    const std::optional<std::uint16_t> value = text ? number<std::uint16_t>(*text) : std::nullopt;
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return Winsize{.rows = values[0], .cols = values[1], .x_pixel = values[3], .y_pixel = values[2]};
}

// "?", mode, ";", value, "$": a mode report.
std::optional<Event> modeReport(std::string_view input, std::size_t final) {
  if (final < 4) return std::nullopt;
  // Drops the first byte after the bracket and the one before the final byte. In ESC [ ?2027;1$y
  // the final byte is at 10, so 6 bytes from index 3 are taken: "2027;1". The check above keeps
  // final - 4 from wrapping.
  const std::string_view body = input.substr(3, final - 4);
  const std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint16_t> mode = number<std::uint16_t>(body.substr(0, semicolon));
  const std::optional<std::uint8_t> value = number<std::uint8_t>(body.substr(semicolon + 1));
  // A report with value 0 or 4 yields no capability, even for a mode named below.
  if (!mode || !value || *value == 0 || *value == 4) return std::nullopt;
  switch (*mode) {
    case 2031:
      return Capability::color_scheme_updates;
    case 2027:
      return Capability::unicode;
    case 1016:
      return Capability::sgr_pixels;
    default:
      return std::nullopt;
  }
}

ParseResult controlSequence(std::string_view input) {
  if (input.size() == 2) return incomplete;
  // Bytes up to 63, such as digits, ';', ':', '<' and '?', belong to the sequence; the first one
  // above 63 is its final byte.
  std::size_t final = 2;
  while (final < input.size() && byteAt(input, final) <= 63) ++final;
  if (final == input.size()) return incomplete;
  const std::size_t n = final + 1;
  const std::string_view parameters = input.substr(2, final - 2);
  const char final_byte = input[final];
  // A missing event still uses up the whole sequence, so a sequence the helpers refuse is dropped
  // in one go and not typed out as text.
  const auto made = [&](std::optional<Event> e) { return ParseResult{std::move(e), n}; };

  // Key letters are settled before the switch, so a case added below for one of them would never
  // be reached.
  if (const std::optional<char32_t> key = letterKey(final_byte)) return made(keyEvent(keyOf(*key), parameters));
  switch (final_byte) {
    case '~': {
      const std::optional<std::uint16_t> code = number<std::uint16_t>(*field(parameters, ';', 0));
      // The paste markers share the '~' ending with the numbered keys and are taken out before the
      // key table is asked.
      if (code == 200) return event(PasteStart{}, n);
      if (code == 201) return event(PasteEnd{}, n);
      const std::optional<char32_t> key = code ? tildeKey(*code) : std::nullopt;
      return made(key ? keyEvent(keyOf(*key), parameters) : std::nullopt);
    }
    case 'u':
      if (input[2] == '?') return event(Capability::kitty_keyboard, n);
      return made(kittyKey(parameters));
    case 'I':
      return event(FocusIn{}, n);
    case 'O':
      return event(FocusOut{}, n);
    case 'M':
    case 'm':
      if (final == 2) {
        // X10: three bytes of value plus 32 follow.
        if (input.size() < 6) return incomplete;
        // Raised to 32 before the subtraction, so that a byte of 5 gives 0 and does not wrap to
        // 65509.
        const auto value = [&](std::size_t i) { return std::uint16_t(std::max(byteAt(input, i), std::uint8_t(32)) - 32); };
        // The three value bytes lie behind the final byte, so 6 bytes are used here and not n. A
        // byte gives at most 223, which cannot carry the 256 bit, so the result is a Mouse.
        return event(*mouseEvent(value(3), value(4), value(5), true, false), 6);
      }
      return made(sgrMouse(parameters, final_byte == 'm'));
    case 'c':
      return made(input[2] == '?' ? std::optional<Event>(Capability::da1) : std::nullopt);
    case 'n':
      return made(colorScheme(parameters));
    case 'q': {
      const bool has_digit = std::ranges::any_of(parameters, [](char c) { return c >= '0' && c <= '9'; });
      return made(input[final - 1] == ' ' && has_digit ? std::optional<Event>(Capability::multi_cursor)
                                                      : std::nullopt);
    }
    case 't':
      return made(windowSize(parameters));
    case 'y':
      return made(modeReport(input, final));
    default:
      return dropped(n);
  }
}

nimbrel::Result<ParseResult> clipboard(std::string_view text, std::size_t n, Allocator& allocator) {
  // The length is worked out first, so a text refused here costs no allocation, and an empty
  // clipboard becomes an empty paste without one.
  const nimbrel::Result<std::size_t> length = base64DecodedLength(text);
  if (!length) return droppedFor(length.error(), n);
  if (*length == 0) return event(Paste{}, n);
  // Running out of memory is the one failure that leaves as an error; bad content becomes a
  // dropped result.
  const std::span<char> bytes = TRY(allocator.allocArray<char>(*length));
  if (const nimbrel::Result<void> decoded = decodeBase64(bytes, text); !decoded) {
    // No event will carry these bytes, so they go back here.
    allocator.freeArray(bytes);
    return droppedFor(decoded.error(), n);
  }
  // The bytes leave with the event and are not freed here: the receiver returns them to the same
  // allocator.
  return event(Paste{bytes}, n);
}

ParseResult colorReport(ColorKind kind, std::string_view spec, std::size_t n) {
  const nimbrel::Result<Rgb> rgb = parseColorSpec(spec);
  if (!rgb) return droppedFor(rgb.error(), n);
  return event(ColorReport{kind, *rgb}, n);
}

nimbrel::Result<ParseResult> operatingSystemCommand(std::string_view input, Allocator& allocator) {
  // Ends at BEL or at ESC and one more byte, whichever comes first.
  std::size_t end = 2;
  // Stays 0 until a terminator is found. After the loop, end is the terminator's index and n the
  // count of bytes used with it: end + 1 for BEL, end + 2 for ESC and its second byte.
  std::size_t n = 0;
  for (; end < input.size(); ++end) {
    if (input[end] == bel) {
      n = end + 1;
      break;
    }
    if (input[end] == esc) {
      // The second byte of the terminator has not arrived, so the whole command waits for it.
      if (end + 1 == input.size()) return incomplete;
      n = end + 2;
      break;
    }
  }
  if (n == 0) return incomplete;

  const std::string_view payload = input.substr(2, end - 2);
  const std::size_t semicolon = payload.find(';');
  if (semicolon == std::string_view::npos) return dropped(n);
  const std::optional<std::uint8_t> command = number<std::uint8_t>(payload.substr(0, semicolon));
  const std::string_view rest = payload.substr(semicolon + 1);
  // A command that is no number up to 255 becomes 0, which has no case and is dropped like any
  // unknown one.
  switch (command.value_or(0)) {
    case 10:
      return colorReport({ColorKind::Which::foreground}, rest, n);
    case 11:
      return colorReport({ColorKind::Which::background}, rest, n);
    case 12:
      return colorReport({ColorKind::Which::cursor}, rest, n);
    case 4: {
      const std::size_t cut = rest.find(';');
      // The palette report has one more field: in "4;1;rgb:ffff/0000/0000" the index 1 is cut off
      // before the colour is read.
      if (cut == std::string_view::npos) return dropped(n);
      const std::optional<std::uint8_t> index = number<std::uint8_t>(rest.substr(0, cut));
      if (!index) return dropped(n);
      return colorReport(ColorKind::palette(*index), rest.substr(cut + 1), n);
    }
    case 52:
      // Only the "c" selection is taken; a report for another one, such as "p;", is dropped
      // without a warning.
      if (!rest.starts_with("c;")) return dropped(n);
      return clipboard(rest.substr(2), n, allocator);
    default:
      return dropped(n);
  }
}

nimbrel::Result<ParseResult> escapeSequence(std::string_view input, Allocator& allocator) {
  switch (input[1]) {
    case 'O':
      return ss3(input);
    case 'P':
    case 'X':
    case '^':
    case '_':
      return controlString(input);
    case '[':
      return controlSequence(input);
    case ']':
      return operatingSystemCommand(input, allocator);
    default:
      // ESC with any other byte is that byte's key with alt; a second ESC gives alt with escape
      // and starts no sequence.
      return event(KeyPress{keyOf(byteAt(input, 1), Key::alt)}, 2);
  }
}

ParseResult controlKey(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return event(KeyPress{keyOf('@', Key::ctrl)}, 1);
    case 8:
    case 127:
      return event(KeyPress{keyOf(backspace_key)}, 1);
    case 9:
    case 13:
      return event(KeyPress{keyOf(byte)}, 1);
    case 10:
      return event(KeyPress{keyOf('j', Key::ctrl)}, 1);
    default:
      // Setting the bits 0x60 maps a control byte to its letter: 0x01 becomes 0x61, 'a', and 0x1A
      // becomes 0x7A, 'z'. Tab, return and backspace have codes of their own above.
      return event(KeyPress{keyOf(byte | 0x60, Key::ctrl)}, 1);
  }
}

bool isIllFormed(std::string_view input, std::size_t start, std::size_t end, char32_t decoded) {
  // The decoder also gives U+FFFD for bad bytes, so the source bytes tell a real U+FFFD, EF BF BD,
  // from a replaced one.
  return decoded == 0xFFFD && input.substr(start, end - start) != replacement_bytes;
}

// A grapheme cluster as one key, its text at most KeyText::capacity bytes.
ParseResult textKey(std::string_view input) {
  unicode::Utf8Decoder front(input);
  const char32_t first = *front.next();
  if (isIllFormed(input, 0, front.position(), first)) {
    const std::uint8_t lead = byteAt(input, 0);
    const bool could_continue = lead >= 0xC2 && lead <= 0xF4;
    // E2 82 at the very end may be the start of a longer character and waits. C3 41 is dropped at
    // once, as the decoder stopped before the end, and so is 80, which can start nothing.
    if (could_continue && front.position() == input.size()) return incomplete;
    return droppedFor(Error::InvalidUtf8, front.position());
  }

  // Two readers go over the same input in step: the iterator finds where the cluster ends, the
  // decoder tells how many bytes each code point took. Both must advance once a round.
  unicode::GraphemeIterator cluster(input);
  unicode::Utf8Decoder bytes(input);
  Key key = keyOf(first);
  std::size_t end = 0;
  std::size_t codepoints = 0;
  while (const std::optional<unicode::GraphemeIterator::Step> step = cluster.nextCodepoint()) {
    const std::size_t start = end;
    const char32_t codepoint = *bytes.next();
    // An ill-formed or cut sequence is never part of a key's text.
    if (isIllFormed(input, start, bytes.position(), codepoint)) break;
    // A code point that no longer fits ends the key early and is not counted in end, so the rest
    // of an overlong cluster is left for the next call.
    if (!key.text.append(input.substr(start, bytes.position() - start))) break;
    end = bytes.position();
    ++codepoints;
    if (step->boundary_after) break;
  }
  // The first code point stands for the key only when it is alone; otherwise the text alone says
  // what was typed.
  if (codepoints > 1) key.codepoint = Key::multiple_codepoints;
  return event(KeyPress{key}, end);
}

nimbrel::Result<ParseResult> parseFront(std::string_view input, Allocator& allocator) {
  if (input.empty()) return incomplete;
  const std::uint8_t b0 = byteAt(input, 0);
  if (b0 == std::uint8_t(esc)) {
    // A lone ESC is the escape key at once and never waits, so a read that ends right after the
    // ESC of a sequence splits it.
    if (input.size() == 1) return event(KeyPress{keyOf(escape_key)}, 1);
    return escapeSequence(input, allocator);
  }
  if (b0 < 27 || b0 == 127) return controlKey(b0);
  return textKey(input);
}

}  // namespace

nimbrel::Result<Parser::Result> InputParser::parse(std::string_view input, Allocator& paste_allocator) noexcept {
  // While a sequence is being skipped its bytes must not be parsed: its parameters would come out
  // as typed text.
  if (skip_ != Skip::none) return skipRest(input, 0);
  const Result parsed = TRY(parseFront(input, paste_allocator));
  // Below the buffer size an unfinished result goes back as it is, and the reader adds more. At
  // that size there is no room for more, so waiting would never end.
  if (parsed.n != 0 || parsed.event || input.size() < buffer_size) return parsed;
  // Only an escape sequence can be unfinished at this length.
  skip_ = input[1] == '[' ? Skip::control_sequence : input[1] == ']' ? Skip::command : Skip::string;
  // Starts behind the introducer: the ESC at 0 would otherwise set the flag, and the byte at 1
  // would end the skip at once.
  return skipRest(input, 2);
}

Parser::Result InputParser::skipRest(std::string_view input, std::size_t from) noexcept {
  for (std::size_t i = from; i < input.size(); ++i) {
    const char c = input[i];
    // The flag is a member because a read may end between the ESC and its second byte; then the
    // first byte of the next read ends the skip.
    const bool ends = skip_after_escape_ || (skip_ == Skip::control_sequence && std::uint8_t(c) > 63) ||
                      (skip_ == Skip::command && c == bel);
    if (ends) {
      skip_ = Skip::none;
      skip_after_escape_ = false;
      return dropped(i + 1);
    }
    // A control sequence ends only with its final byte, so an ESC is not remembered for it.
    if (skip_ != Skip::control_sequence && c == esc) skip_after_escape_ = true;
  }
  // No end found: all of it is dropped and the skip goes on with the next read.
  return dropped(input.size());
}

}  // namespace nimbrel::tui
