#include "base/SurfaceCharacters.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::KeyTexts;
using vorlix::surfaceCharacters;

struct CharactersCase {
  KeyTexts texts;
  std::optional<std::string> characters;
};

// The platform's own texts; the xkbcommon keymaps' are in the translator's
// tests.
TEST(SurfaceCharacters, ControlCharactersGiveTheTextWithoutControl) {
  const std::vector<CharactersCase> cases = {
      {{"\x03", "c"}, "c"},
      {{"\x1B", ""}, std::nullopt},
      {{"\r\n", "x"}, "x"},
      {{"\uF700", ""}, std::nullopt},
      {{"\uF8FF", ""}, std::nullopt},
      {{"", "a"}, std::nullopt},
      {{"a", "a"}, "a"},
      {{"é", "é"}, "é"},
      {{" ", " "}, " "},
      // Only a lone control or private-use character is taken apart.
      {{"\x03x", "cx"}, "\x03x"},
      {{"\uF700\uF701", ""}, "\uF700\uF701"},
      {{"\uF900", ""}, "\uF900"},
  };
  for (const CharactersCase& example : cases) {
    EXPECT_EQ(surfaceCharacters(example.texts), example.characters) << example.texts.text;
  }
}

}  // namespace
