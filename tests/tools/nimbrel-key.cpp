// nimbrel-key: encodes one key event, given by options and a key name, and
// prints the bytes the child would receive, ESC as \e and other control
// bytes and bytes above 0x7E as \xNN, then a line feed.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/Utf8.h"
#include "base/Writer.h"
#include "input/Key.h"
#include "input/KeyEncoder.h"
#include "input/TestKeys.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::input;
using nimbrel::input::testing::readable;
using nimbrel::input::testing::StringWriter;

// Turns the command line into one KeyEvent and a set of encoder options, calls the encoder once
// and prints what it wrote. main reads the arguments in a single pass, and the parse helpers give
// nullopt for malformed text, which main answers with a message through fail. Options may stand
// before or after the key name, and a repeated option that takes a value keeps its last one. The
// event's key and text are set only after the whole line was read. The exit status is 2 for bad
// arguments, 1 when encoding or writing reports failure, and 0 otherwise.
constexpr int usage_error = 2;
constexpr std::string_view usage =
    "usage: nimbrel-key [--action press|repeat|release] [--mods M,...] [--consumed M,...] [--text TEXT]\n"
    "                   [--unshifted CHAR|U+HEX] [--kitty N] [--cursor-keys] [--keypad-keys] [--backarrow]\n"
    "                   [--ignore-keypad-with-numlock] [--alt-esc-prefix] [--modify-other-keys]\n"
    "                   [--option-as-alt false|true|left|right] [--composing] KEY\n"
    "  M: shift, ctrl, alt, super, caps_lock, num_lock, or right_shift, right_ctrl, right_alt, right_super\n"
    "  TEXT: UTF-8, with \\e, \\r, \\t and \\xNN escapes\n"
    "  KEY: a key name (key_a, arrow_up, f5) or W3C code (KeyA, ArrowUp, F5)\n";

// Ors together the bits of each name in a comma-separated list, so order and duplicates do not
// matter. An empty list gives no modifiers, and one unknown name rejects the whole list.
std::optional<Mods> parseMods(std::string_view list) {
  // A right_ name carries the modifier's own bit as well as its side bit, so right_ctrl alone
  // already means ctrl is held, and "ctrl,right_ctrl" gives the same bits as right_ctrl.
  static constexpr struct {
    std::string_view name;
    std::uint16_t bits;
  } names[] = {
      {"shift", Mods::shift}, {"ctrl", Mods::ctrl}, {"alt", Mods::alt}, {"super", Mods::super},
      {"caps_lock", Mods::caps_lock}, {"num_lock", Mods::num_lock},
      {"right_shift", Mods::shift | Mods::shift_side}, {"right_ctrl", Mods::ctrl | Mods::ctrl_side},
      {"right_alt", Mods::alt | Mods::alt_side}, {"right_super", Mods::super | Mods::super_side},
  };
  Mods mods;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    // Without a comma the name was the whole rest, and the emptied list ends the loop. A trailing
    // comma also leaves an empty list and is accepted, while "shift,,ctrl" yields an empty name,
    // which matches no entry and fails.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    bool found = false;
    for (const auto& entry : names) {
      if (entry.name == name) {
        mods.bits |= entry.bits;
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return mods;
}

// The whole text must be hexadecimal digits without a 0x prefix: from_chars stops at the first
// other character, so "4G" leaves end short of the text's end and is refused. A number too large
// for 32 bits comes back as an error too.
std::optional<std::uint32_t> parseHex(std::string_view digits) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}

// The text with its escapes replaced.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps from the backslash to the character it escapes; a backslash at the very end has none
    // and makes the text invalid.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'e': out += '\x1b'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        // Here i is at the x, so both digits exist only if i + 2 is still inside the text. Exactly
        // two are taken: \x414 gives the byte 0x41 and then a plain 4, while \x4 at the end is
        // refused.
        const std::optional<std::uint32_t> byte = i + 2 < text.size() ? parseHex(text.substr(i + 1, 2)) : std::nullopt;
        if (!byte) return std::nullopt;
        out += char(*byte);
        // Skips the two digits; the loop's own increment then moves past the last of them.
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// One character, or U+ and its hexadecimal number.
std::optional<std::uint32_t> parseCodepoint(std::string_view text) {
  // The prefix decides first, so "U+" with nothing after it is an error and not a character, while
  // a lone "U" goes to onlyCodepoint.
  if (text.starts_with("U+")) return parseHex(text.substr(2));
  return unicode::onlyCodepoint(text);
}

// Returns the exit status, so that main can report and leave in one statement. The lengths are
// passed with %.*s because a string_view need not end in a zero byte.
int fail(std::string_view message) {
  std::fprintf(stderr, "nimbrel-key: %.*s\n%.*s", int(message.size()), message.data(), int(usage.size()),
               usage.data());
  return usage_error;
}

}  // namespace

int main(int argc, char** argv) {
  KeyEvent event;
  KeyEncoder::Options options;
  std::string text;
  std::optional<Key> key;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the argument after the current option and moves i onto it, so the loop does not read
    // it again as an option or key. It must be called once, and only for options that have a
    // value.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--cursor-keys") {
      options.cursor_key_application = true;
    } else if (arg == "--keypad-keys") {
      options.keypad_key_application = true;
    } else if (arg == "--backarrow") {
      options.backarrow = true;
    } else if (arg == "--ignore-keypad-with-numlock") {
      options.ignore_keypad_with_numlock = true;
    } else if (arg == "--alt-esc-prefix") {
      options.alt_esc_prefix = true;
    } else if (arg == "--modify-other-keys") {
      options.modify_other_keys_state_2 = true;
    } else if (arg == "--composing") {
      event.composing = true;
    } else if (arg == "--action") {
      const auto v = value();
      // A missing value is an empty optional, which equals none of these strings, so it ends in
      // the same message as a wrong word.
      if (v == "press") event.action = KeyAction::press;
      else if (v == "repeat") event.action = KeyAction::repeat;
      else if (v == "release") event.action = KeyAction::release;
      else return fail("--action: press, repeat or release");
    } else if (arg == "--mods" || arg == "--consumed") {
      const auto v = value();
      const std::optional<Mods> mods = v ? parseMods(*v) : std::nullopt;
      if (!mods) return fail(std::string(arg) + ": an unknown modifier");
      (arg == "--mods" ? event.mods : event.consumed_mods) = *mods;
    } else if (arg == "--text") {
      const auto v = value();
      const std::optional<std::string> unescaped = v ? unescape(*v) : std::nullopt;
      if (!unescaped) return fail("--text: a broken escape");
      text = *unescaped;
    } else if (arg == "--unshifted") {
      const auto v = value();
      const std::optional<std::uint32_t> codepoint = v ? parseCodepoint(*v) : std::nullopt;
      // The largest number let through is 0x1FFFFF, which fits in 21 bits.
      if (!codepoint || *codepoint >= 0x200000) return fail("--unshifted: one character, or U+ and hex digits");
      event.unshifted_codepoint = *codepoint;
    } else if (arg == "--kitty") {
      const auto v = value();
      unsigned flags = 0;
      // The upper bound of 31 is five bits all set, so the conversion to std::uint8_t below loses
      // nothing.
      if (!v || std::from_chars(v->data(), v->data() + v->size(), flags).ec != std::errc{} || flags > 31) {
        return fail("--kitty: flags from 0 to 31");
      }
      options.kitty_flags = std::uint8_t(flags);
    } else if (arg == "--option-as-alt") {
      const auto v = value();
      if (v == "false") options.option_as_alt = KeyEncoder::OptionAsAlt::false_;
      else if (v == "true") options.option_as_alt = KeyEncoder::OptionAsAlt::true_;
      else if (v == "left") options.option_as_alt = KeyEncoder::OptionAsAlt::left;
      else if (v == "right") options.option_as_alt = KeyEncoder::OptionAsAlt::right;
      else return fail("--option-as-alt: false, true, left or right");
    } else if (arg.starts_with("--") || key) {
      return fail(std::string("unexpected argument ") + std::string(arg));
    } else {
      key = keyFromW3C(arg);
      if (!key) return fail(std::string("unknown key ") + std::string(arg));
    }
  }
  if (!key) return fail("no key");
  event.key = *key;
  // Assigned after the loop, when text no longer changes; text is declared outside the loop and
  // lives until the event has been encoded.
  event.text = text;

  StringWriter out;
  if (!KeyEncoder::encode(out, event, options)) return 1;
  const std::string line = readable(out.text) + "\n";
  return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() ? 0 : 1;
}
