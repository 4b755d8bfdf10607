#include "base/KeyboardShortcut.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::KeyModifiers;

struct GlyphCase {
  KeyboardShortcut shortcut;
  std::vector<std::string> parts;
};

TEST(KeyboardShortcut, ModifierGlyphsComeInTheirOwnOrderBeforeTheKey) {
  const std::vector<GlyphCase> cases = {
      {{KeyEquivalent("k"), {.shift = true, .command = true}}, {"⇧", "⌘", "K"}},
      {{KeyEquivalent::returnKey(), {.control = true, .option = true}}, {"⌃", "⌥", "⏎"}},
      {{KeyEquivalent("/"), {}}, {"/"}},
      {{KeyEquivalent("a"), {.control = true, .option = true, .shift = true, .command = true}}, {"⌃", "⌥", "⇧", "⌘", "A"}},
      // Modifiers beyond the four are carried but not shown.
      {{KeyEquivalent("x"), {.command = true, .capsLock = true, .numericPad = true}}, {"⌘", "X"}},
      // Upper-casing is the whole character's: ß has two capitals, a digit none.
      {{KeyEquivalent("é"), {}}, {"É"}},
      {{KeyEquivalent("ß"), {}}, {"SS"}},
      {{KeyEquivalent("7"), {.option = true}}, {"⌥", "7"}},
  };
  for (const GlyphCase& example : cases) {
    EXPECT_EQ(example.shortcut.symbolParts(), example.parts) << example.shortcut.symbolString();
    std::string joined;
    for (const std::string& part : example.parts) joined += part;
    EXPECT_EQ(example.shortcut.symbolString(), joined);
  }
}

TEST(KeyboardShortcut, EveryNamedKeyHasItsGlyph) {
  const std::vector<std::pair<KeyEquivalent, std::string>> named = {
      {KeyEquivalent::returnKey(), "\u23CE"},  {KeyEquivalent::escape(), "\u238B"},
      {KeyEquivalent::deleteKey(), "\u232B"},  {KeyEquivalent::forwardDelete(), "\u2326"},
      {KeyEquivalent::space(), "\u2423"},      {KeyEquivalent::tab(), "\u21E5"},
      {KeyEquivalent::upArrow(), "\u25B2"},    {KeyEquivalent::downArrow(), "\u25BC"},
      {KeyEquivalent::leftArrow(), "\u25C0"},  {KeyEquivalent::rightArrow(), "\u25B6"},
      {KeyEquivalent::pageUp(), "\u2191"},     {KeyEquivalent::pageDown(), "\u2193"},
      {KeyEquivalent::home(), "\u2912"},       {KeyEquivalent::end(), "\u2913"},
  };
  for (const auto& [key, glyph] : named) {
    EXPECT_EQ((KeyboardShortcut{key, {}}.symbolParts()), std::vector<std::string>{glyph}) << glyph;
  }
}

TEST(KeyboardShortcut, KeysAreEqualByTheirCharacter) {
  EXPECT_EQ(KeyEquivalent(" "), KeyEquivalent::space());
  EXPECT_EQ(KeyEquivalent("\r"), KeyEquivalent::returnKey());
  EXPECT_NE(KeyEquivalent("k"), KeyEquivalent("K"));
  EXPECT_EQ((KeyboardShortcut{KeyEquivalent(" "), {.control = true}}.symbolString()), "⌃␣");
}

}  // namespace
