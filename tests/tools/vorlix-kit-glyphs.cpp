// glyphs SHORTCUT: modifiers ctrl, alt, shift and super and a key, joined by
// "+" ("shift+super+k", "ctrl++"); a named key is spelt return, escape,
// delete, forwarddelete, space, tab, up, down, left, right, pageup,
// pagedown, home or end.

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "base/KeyboardShortcut.h"
#include "base/Utf8.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

namespace {

// Holds a function that makes the key rather than the key itself, so the table stays constexpr and
// a KeyEquivalent is built only for the spelling that matched.
struct NamedKeySpelling {
  std::string_view spelling;
  KeyEquivalent (*key)();
};

constexpr std::array namedKeySpellings = {
    NamedKeySpelling{"return", KeyEquivalent::returnKey},   NamedKeySpelling{"escape", KeyEquivalent::escape},
    NamedKeySpelling{"delete", KeyEquivalent::deleteKey},   NamedKeySpelling{"forwarddelete", KeyEquivalent::forwardDelete},
    NamedKeySpelling{"space", KeyEquivalent::space},        NamedKeySpelling{"tab", KeyEquivalent::tab},
    NamedKeySpelling{"up", KeyEquivalent::upArrow},         NamedKeySpelling{"down", KeyEquivalent::downArrow},
    NamedKeySpelling{"left", KeyEquivalent::leftArrow},     NamedKeySpelling{"right", KeyEquivalent::rightArrow},
    NamedKeySpelling{"pageup", KeyEquivalent::pageUp},      NamedKeySpelling{"pagedown", KeyEquivalent::pageDown},
    NamedKeySpelling{"home", KeyEquivalent::home},          NamedKeySpelling{"end", KeyEquivalent::end},
};

// Maps a typed name to its flag and returns a pointer into the caller's `modifiers`, so one call
// both checks the name and says what to set; null means an unknown name. "alt" lands on `option`
// and "super" on `command`.
bool* modifierNamed(KeyModifiers& modifiers, std::string_view name) {
  if (name == "ctrl") return &modifiers.control;
  if (name == "alt") return &modifiers.option;
  if (name == "shift") return &modifiers.shift;
  if (name == "super") return &modifiers.command;
  return nullptr;
}

// Named keys are tried first; anything else must be exactly one UTF-8 scalar. "ab" decodes to
// length 1 of 2 bytes and is refused, and so is "Return", since the spellings are matched by case.
// The empty check comes before the decode, which would otherwise start past the end.
std::optional<KeyEquivalent> keyNamed(std::string_view spelling) {
  for (const NamedKeySpelling& named : namedKeySpellings) {
    if (spelling == named.spelling) return named.key();
  }
  if (spelling.empty() || decodeUtf8Scalar(spelling, 0).length != spelling.size()) return std::nullopt;
  return KeyEquivalent(std::string(spelling));
}

}  // namespace

int glyphs(Arguments arguments) {
  if (arguments.size() != 1) return usageError("glyphs takes one SHORTCUT");
  const std::string_view text = arguments.front();
  // The key follows the last joining "+": the one before the last character,
  // so that "ctrl++" is control and "+".
  const std::size_t joiner = text.size() > 1 ? text.rfind('+', text.size() - 2) : std::string_view::npos;
  // For "ctrl++" the search starts at index 4 and stops there, leaving the key "+" and the
  // modifiers "ctrl". "ctrl+" has no "+" before its last character, so the whole text is taken as
  // a key and refused by keyNamed.
  const std::string_view keyText = joiner == std::string_view::npos ? text : text.substr(joiner + 1);
  std::string_view modifierText = joiner == std::string_view::npos ? std::string_view{} : text.substr(0, joiner);
  KeyModifiers modifiers;
  // Takes one name off the front per pass: "shift+super" gives "shift", then "super". With no "+"
  // left, `plus` is npos, the substr takes the whole rest and the text is emptied, which ends the
  // loop. A repeated name just sets its flag again.
  while (!modifierText.empty()) {
    const std::size_t plus = modifierText.find('+');
    const std::string_view name = modifierText.substr(0, plus);
    bool* const held = modifierNamed(modifiers, name);
    if (!held) return usageError("unknown modifier \"" + std::string(name) + "\"");
    *held = true;
    modifierText = plus == std::string_view::npos ? std::string_view{} : modifierText.substr(plus + 1);
  }
  const std::optional<KeyEquivalent> key = keyNamed(keyText);
  if (!key) return usageError("a key is one character or a named key, not \"" + std::string(keyText) + "\"");
  std::printf("%s\n", KeyboardShortcut{*key, modifiers}.symbolString().c_str());
  return 0;
}

}  // namespace vorlix::kit
