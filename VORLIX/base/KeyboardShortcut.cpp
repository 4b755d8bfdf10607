#include "base/KeyboardShortcut.h"

#include <array>
#include <utility>

#include "base/TextCase.h"

namespace vorlix {

namespace {

struct NamedKeyGlyph {
  const char* character;
  const char* glyph;
};

// The first match wins.
constexpr std::array namedKeyGlyphs = {
    NamedKeyGlyph{"\r", "\u23CE"},     NamedKeyGlyph{"\x1B", "\u238B"},   NamedKeyGlyph{"\x7F", "\u232B"},
    NamedKeyGlyph{"\uF728", "\u2326"}, NamedKeyGlyph{" ", "\u2423"},      NamedKeyGlyph{"\t", "\u21E5"},
    NamedKeyGlyph{"\uF700", "\u25B2"}, NamedKeyGlyph{"\uF701", "\u25BC"}, NamedKeyGlyph{"\uF702", "\u25C0"},
    NamedKeyGlyph{"\uF703", "\u25B6"}, NamedKeyGlyph{"\uF72C", "\u2191"}, NamedKeyGlyph{"\uF72D", "\u2193"},
    NamedKeyGlyph{"\uF729", "\u2912"}, NamedKeyGlyph{"\uF72B", "\u2913"},
};

std::string keyGlyph(const KeyEquivalent& key) {
  for (const NamedKeyGlyph& named : namedKeyGlyphs) {
    if (key.character() == named.character) return named.glyph;
  }
  return uppercased(key.character());
}

}  // namespace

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

std::vector<std::string> KeyboardShortcut::symbolParts() const {
  std::vector<std::string> parts;
  const std::array<std::pair<bool, const char*>, 4> shown = {{
      {modifiers.control, "\u2303"},
      {modifiers.option, "\u2325"},
      {modifiers.shift, "\u21E7"},
      {modifiers.command, "\u2318"},
  }};
  for (const auto& [held, glyph] : shown) {
    if (held) parts.emplace_back(glyph);
  }
  parts.push_back(keyGlyph(key));
  return parts;
}

std::string KeyboardShortcut::symbolString() const {
  std::string joined;
  for (const std::string& part : symbolParts()) joined += part;
  return joined;
}

}  // namespace vorlix
