#include "platform/XkbTranslator.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::KeyModifiers;
using vorlix::KeyTexts;
using vorlix::surfaceCharacters;
using vorlix::XkbLayoutNames;
using vorlix::XkbTranslator;

// XKB keycodes: evdev + 8.
constexpr std::uint32_t key1 = 10, key2 = 11, keyQ = 24, keyY = 29, keyC = 54, keyUp = 111, keyEscape = 9;

struct TypedCase {
  const char* layout;
  std::uint32_t keycode;
  KeyModifiers modifiers;
  KeyTexts texts;
  std::optional<std::string> surface;
};

// The texts are xkbcommon's for Debian's keymaps; surfaceCharacters is the
// surface's rule over them.
TEST(XkbTranslator, KeysTypeTheirLayoutsTextsAndTheSurfaceRuleHoldsOverThem) {
  const std::vector<TypedCase> cases = {
      {"us", keyC, {.control = true}, {"\x03", "c"}, "c"},
      {"us", keyC, {.shift = true}, {"C", "C"}, "C"},
      {"us", keyC, {.control = true, .shift = true}, {"\x03", "C"}, "C"},
      {"us", keyUp, {}, {"", ""}, std::nullopt},
      {"us", key1, {.shift = true}, {"!", "!"}, "!"},
      {"us", keyEscape, {}, {"\x1B", "\x1B"}, "\x1B"},
      {"fr", key2, {}, {"é", "é"}, "é"},
      {"fr", key2, {.shift = true}, {"2", "2"}, "2"},
      {"fr", keyQ, {}, {"a", "a"}, "a"},
      {"fr", keyC, {.control = true}, {"\x03", "c"}, "c"},
      {"us", keyC, {.capsLock = true}, {"C", "C"}, "C"},
  };
  for (const TypedCase& example : cases) {
    const std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = example.layout});
    ASSERT_TRUE(translator) << example.layout;
    const KeyTexts texts = translator->texts(example.keycode, example.modifiers);
    EXPECT_EQ(texts, example.texts) << example.layout << " " << example.keycode;
    EXPECT_EQ(surfaceCharacters(texts), example.surface) << example.layout << " " << example.keycode;
  }
}

TEST(XkbTranslator, TheActiveGroupChoosesTheLayoutAndItsName) {
  std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "us,de", .variant = ",nodeadkeys"});
  ASSERT_TRUE(translator);
  EXPECT_EQ(translator->groupCount(), 2u);
  EXPECT_EQ(translator->activeLayoutName(), "us");
  EXPECT_EQ(translator->texts(keyY, {}).text, "y");
  translator->setActiveGroup(1);
  EXPECT_EQ(translator->activeLayoutName(), "de(nodeadkeys)");
  EXPECT_EQ(translator->texts(keyY, {}).text, "z");
  translator->setActiveGroup(2);
  EXPECT_EQ(translator->activeGroup(), 1u);
}

TEST(XkbTranslator, NamesXkbCannotCompileGiveNoTranslator) {
  EXPECT_FALSE(XkbTranslator::fromNames({.layout = "no-such-layout-here"}));
}

}  // namespace
