/*
 * Turns a key and its held modifiers into display words, and maps shortcuts written with Command
 * onto Linux ones. symbolParts puts the modifier words before the name keyName finds, and
 * symbolString joins them. linuxShortcut hands back a shortcut without Command untouched, then
 * looks for a row in keyRows, and falls back on the general rule last. Keys are compared by their
 * character throughout, so the KeyEquivalent factories, the name table and the rows must all spell
 * a key the same way.
 */
#include "base/KeyboardShortcut.h"

#include <array>
#include <utility>
#include <vector>

#include "base/TextCase.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

struct NamedKeyName {
  const char* character;
  const char* name;
};

// The names a Linux desktop writes for the named keys.
constexpr std::array namedKeyNames = {
    NamedKeyName{"\r", "Return"},     NamedKeyName{"\x1B", "Esc"},      NamedKeyName{"\x7F", "Backspace"},
    NamedKeyName{"\uF728", "Del"},    NamedKeyName{" ", "Space"},        NamedKeyName{"\t", "Tab"},
    NamedKeyName{"\uF700", "Up"},     NamedKeyName{"\uF701", "Down"},   NamedKeyName{"\uF702", "Left"},
    NamedKeyName{"\uF703", "Right"},  NamedKeyName{"\uF72C", "PgUp"},   NamedKeyName{"\uF72D", "PgDown"},
    NamedKeyName{"\uF729", "Home"},   NamedKeyName{"\uF72B", "End"},
};

// F1's code point; the other function keys follow one by one, so F35 is U+F726. The arrows just
// below (U+F700 to U+F703) and the keys from U+F728 up fall outside this range.
constexpr char32_t function_key_first = 0xF704;
constexpr int function_key_count = 35;

// Function keys are characters of the platform's private-use range.
std::string functionKeyCharacter(int number) {
  // Every code from F1 to F35 takes three bytes in UTF-8, so the lead byte and two continuation
  // bytes are built directly. F11 is U+F70E, which becomes EF 9C 8E.
  const char32_t code = function_key_first + char32_t(number - 1);
  return {char(0xE0 | (code >> 12)), char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F))};
}

// The inverse of functionKeyCharacter: none unless the whole character is a single valid scalar
// within the range.
std::optional<int> functionKeyNumber(const KeyEquivalent& key) {
  if (key.character().empty()) return std::nullopt;
  const Utf8Scalar scalar = decodeUtf8Scalar(key.character(), 0);
  const int number = int(scalar.value - function_key_first) + 1;
  // The lower bound needs its own test: a letter lies far below the range and gives a negative
  // number, which the upper bound alone would let through.
  if (!scalar.valid || scalar.length != key.character().size() || scalar.value < function_key_first ||
      number > function_key_count) {
    return std::nullopt;
  }
  return number;
}

// Looks for a fixed name, then a function key number, and otherwise upper-cases the character.
// Upper-casing has to come last, since it accepts any text and would show a private-use character
// as itself.
std::string keyName(const KeyEquivalent& key) {
  for (const NamedKeyName& named : namedKeyNames) {
    if (key.character() == named.character) return named.name;
  }
  if (const std::optional<int> number = functionKeyNumber(key)) return "F" + std::to_string(*number);
  return uppercased(key.character());
}

// Keys whose Linux shortcut is decided by name, not by the rule: where the
// rule would give the shell's key or one that another command holds.
struct KeyRow {
  // A row applies when both the key and the four shown modifiers match exactly. An empty `linux`
  // is a decision too: it ends the search with no shortcut instead of falling through to the rule.
  KeyEquivalent key;
  KeyModifiers written;
  std::optional<KeyboardShortcut> linux;
};

// The first four are combinations as a shortcut is written, the last four those it is translated
// to.
constexpr KeyModifiers command{.command = true};
constexpr KeyModifiers shift_command{.shift = true, .command = true};
constexpr KeyModifiers option_command{.option = true, .command = true};
constexpr KeyModifiers control_command{.control = true, .command = true};
constexpr KeyModifiers ctrl{.control = true};
constexpr KeyModifiers ctrl_shift{.control = true, .shift = true};
constexpr KeyModifiers ctrl_alt{.control = true, .option = true};
constexpr KeyModifiers ctrl_alt_shift{.control = true, .option = true, .shift = true};

// Built on the first call and kept, because the rows hold strings. The search takes the first
// match, so a second row for the same key and modifiers would have no effect. Control+Command with
// an arrow needs a row because the rule would give Ctrl+Alt, which the Option+Command arrows
// already hold.
const std::vector<KeyRow>& keyRows() {
  using K = KeyEquivalent;
  static const std::vector<KeyRow> rows = {
      {K("d"), command, KeyboardShortcut{K("o"), ctrl_shift}},
      {K("d"), shift_command, KeyboardShortcut{K("e"), ctrl_shift}},
      // Ctrl+[ and Ctrl+] are the shell's escape and its search.
      {K("["), command, std::nullopt},
      {K("]"), command, std::nullopt},
      {K("["), shift_command, KeyboardShortcut{K::pageUp(), ctrl}},
      {K("]"), shift_command, KeyboardShortcut{K::pageDown(), ctrl}},
      {K("="), command, KeyboardShortcut{K("="), ctrl}},
      {K("+"), command, KeyboardShortcut{K("+"), ctrl}},
      {K("-"), command, KeyboardShortcut{K("-"), ctrl}},
      {K("0"), command, KeyboardShortcut{K("0"), ctrl}},
      {K(","), command, KeyboardShortcut{K(","), ctrl}},
      {K(","), shift_command, KeyboardShortcut{K(","), ctrl_shift}},
      // The command palette keeps the key every Linux terminal gives it.
      {K("p"), shift_command, KeyboardShortcut{K("p"), ctrl_shift}},
      // Ctrl+Shift+E splits down.
      {K("e"), command, std::nullopt},
      {K("w"), option_command, KeyboardShortcut{K("w"), ctrl_alt}},
      // The terminal inspector's Ctrl+Alt+Shift+I.
      {K("i"), shift_command, std::nullopt},
      {K::upArrow(), command, KeyboardShortcut{K::upArrow(), ctrl_shift}},
      {K::downArrow(), command, KeyboardShortcut{K::downArrow(), ctrl_shift}},
      {K::upArrow(), shift_command, std::nullopt},
      {K::downArrow(), shift_command, std::nullopt},
      // The shell moves along its line on Ctrl+arrows and Alt+arrows itself.
      {K::leftArrow(), command, std::nullopt},
      {K::rightArrow(), command, std::nullopt},
      {K::deleteKey(), command, std::nullopt},
      {K::upArrow(), option_command, KeyboardShortcut{K::upArrow(), ctrl_alt}},
      {K::downArrow(), option_command, KeyboardShortcut{K::downArrow(), ctrl_alt}},
      {K::leftArrow(), option_command, KeyboardShortcut{K::leftArrow(), ctrl_alt}},
      {K::rightArrow(), option_command, KeyboardShortcut{K::rightArrow(), ctrl_alt}},
      {K::upArrow(), control_command, KeyboardShortcut{K::upArrow(), ctrl_alt_shift}},
      {K::downArrow(), control_command, KeyboardShortcut{K::downArrow(), ctrl_alt_shift}},
      {K::leftArrow(), control_command, KeyboardShortcut{K::leftArrow(), ctrl_alt_shift}},
      {K::rightArrow(), control_command, KeyboardShortcut{K::rightArrow(), ctrl_alt_shift}},
  };
  return rows;
}

bool isDigit(const KeyEquivalent& key) {
  // The size test comes first, so an empty character is not indexed and a longer one that starts
  // with a digit does not count.
  return key.character().size() == 1 && key.character()[0] >= '0' && key.character()[0] <= '9';
}

// The four modifiers a shortcut shows.
KeyModifiers shown(const KeyModifiers& m) {
  // Caps Lock and the keypad flag are left false so that they cannot keep a shortcut from matching
  // its row.
  return {.control = m.control, .option = m.option, .shift = m.shift, .command = m.command};
}

}  // namespace

// Each character here must also stand in namedKeyNames, or the key would be shown as its raw
// character.
KeyEquivalent KeyEquivalent::returnKey() { return KeyEquivalent("\r"); }
KeyEquivalent KeyEquivalent::escape() { return KeyEquivalent("\x1B"); }
KeyEquivalent KeyEquivalent::deleteKey() { return KeyEquivalent("\x7F"); }
KeyEquivalent KeyEquivalent::forwardDelete() { return KeyEquivalent("\uF728"); }
KeyEquivalent KeyEquivalent::space() { return KeyEquivalent(" "); }
KeyEquivalent KeyEquivalent::tab() { return KeyEquivalent("\t"); }
KeyEquivalent KeyEquivalent::upArrow() { return KeyEquivalent("\uF700"); }
KeyEquivalent KeyEquivalent::downArrow() { return KeyEquivalent("\uF701"); }
KeyEquivalent KeyEquivalent::leftArrow() { return KeyEquivalent("\uF702"); }
KeyEquivalent KeyEquivalent::rightArrow() { return KeyEquivalent("\uF703"); }
KeyEquivalent KeyEquivalent::pageUp() { return KeyEquivalent("\uF72C"); }
KeyEquivalent KeyEquivalent::pageDown() { return KeyEquivalent("\uF72D"); }
KeyEquivalent KeyEquivalent::home() { return KeyEquivalent("\uF729"); }
KeyEquivalent KeyEquivalent::end() { return KeyEquivalent("\uF72B"); }
// `number` is not checked here, so callers keep it within 1 to 35; the codes on either side of
// that range are not function keys.
KeyEquivalent KeyEquivalent::functionKey(int number) {
  return KeyEquivalent(functionKeyCharacter(number));
}

std::vector<std::string> KeyboardShortcut::symbolParts() const {
  std::vector<std::string> parts;
  // The order of this table is the order in which the modifiers are shown.
  const std::array<std::pair<bool, const char*>, 4> held = {{
      {modifiers.control, "Ctrl"},
      {modifiers.option, "Alt"},
      {modifiers.shift, "Shift"},
      {modifiers.command, "Super"},
  }};
  for (const auto& [down, name] : held) {
    if (down) parts.emplace_back(name);
  }
  parts.push_back(keyName(key));
  return parts;
}

std::string KeyboardShortcut::symbolString() const {
  std::string joined;
  for (const std::string& part : symbolParts()) {
    // Tests the text built so far, not the part, so a plus key still gets its separator: "Ctrl"
    // and "+" give "Ctrl++".
    if (!joined.empty()) joined += '+';
    joined += part;
  }
  return joined;
}

std::optional<KeyboardShortcut> linuxShortcut(const KeyboardShortcut& written) {
  const KeyModifiers& m = written.modifiers;
  if (!m.command) return written;
  for (const KeyRow& row : keyRows()) {
    // Rows go before the rule, so Command+D gives Ctrl+Shift+O and not the rule's Ctrl+Shift+D.
    if (row.key == written.key && row.written == shown(m)) return row.linux;
  }
  // The starting value covers Command with Shift or Option, and any larger combination; the
  // branches below replace it for Command alone and for Command with just Control.
  KeyModifiers linux = ctrl_alt_shift;
  if (!m.control && !m.option && !m.shift) {
    // Command+2 becomes Alt+2. Command+0 does not get this far, as its row makes it Ctrl+0.
    linux = isDigit(written.key) ? KeyModifiers{.option = true} : ctrl_shift;
  } else if (m.control && !m.option && !m.shift) {
    linux = ctrl_alt;
  }
  // The desktop's own: a terminal, the screen lock, the session menu.
  const bool desktops = linux == ctrl_alt && (written.key == KeyEquivalent("t") || written.key == KeyEquivalent("l") ||
                                              written.key == KeyEquivalent::forwardDelete());
  if (desktops) return std::nullopt;
  // Copied after the comparison with ctrl_alt, which covers all six fields: with Caps Lock already
  // set, Control+Command+T would no longer equal it and would be given the desktop's Ctrl+Alt+T.
  linux.capsLock = m.capsLock;
  linux.numericPad = m.numericPad;
  return KeyboardShortcut{written.key, linux};
}

}  // namespace vorlix
