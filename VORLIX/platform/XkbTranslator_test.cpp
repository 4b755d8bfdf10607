/*
 * Compiles real keymaps from layout names and checks what a translator reports for raw keycodes:
 * texts, consumed modifiers, groups and reverse lookups from keysym or character to key. No
 * translator is shared between tests, so an active group or a held key set in one test cannot
 * reach another. The held modifiers of a query are passed in with each call, whereas the active
 * group and the noteKey state live in the translator and colour every later answer. Expected
 * values therefore depend on the order of setActiveGroup and noteKey calls within a test, and on
 * the keymap data xkb finds on the machine.
 */
#include "platform/XkbTranslator.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::KeyModifiers;
using vorlix::KeyTexts;
using vorlix::KeyTranslation;
using vorlix::RightHandModifiers;
using vorlix::surfaceCharacters;
using vorlix::XkbLayoutNames;
using vorlix::XkbTranslator;

// XKB keycodes: evdev + 8.
constexpr std::uint32_t key1 = 10, key2 = 11, keyQ = 24, keyY = 29, keyA = 38, keyC = 54, keyUp = 111, keyEscape = 9;
// Left Shift serves as the key that must not count as right-hand, and as the one that completes
// the Alt+Shift layout switch.
constexpr std::uint32_t keyLeftShift = 50, keyRightShift = 62, keyRightControl = 105, keyRightAlt = 108,
                        keyRightSuper = 134;
// X11 keysyms, as Qt's nativeVirtualKey() gives them.
constexpr std::uint32_t keysymA = 0x61, keysymZ = 0x7a, keysymY = 0x79, keysymReturn = 0xff0d, keysymF1 = 0xffbe;

// One key press and its expected result. `texts` holds the text under the modifiers first, then
// the text with control taken away; `surface` is empty when the key sends no characters.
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
  // Control+Shift+C shows how the two texts part: control turns the first into "\x03", while the
  // second drops only control, keeps shift and gives "C", which the surface then sends. Escape is
  // "\x1B" even without control, so there the control character itself is sent. Up types nothing
  // in either text and yields no characters.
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
    // A failed ASSERT leaves the whole test, so the dereferences below never touch an empty
    // optional; the remaining rows are then not run.
    ASSERT_TRUE(translator) << example.layout;
    const KeyTexts texts = translator->texts(example.keycode, example.modifiers);
    EXPECT_EQ(texts, example.texts) << example.layout << " " << example.keycode;
    EXPECT_EQ(surfaceCharacters(texts), example.surface) << example.layout << " " << example.keycode;
  }
}

TEST(XkbTranslator, TheActiveGroupChoosesTheLayoutAndItsName) {
  // Variants pair with layouts by position: the empty entry before the comma leaves "us" plain,
  // and "nodeadkeys" goes to "de".
  std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "us,de", .variant = ",nodeadkeys"});
  ASSERT_TRUE(translator);
  EXPECT_EQ(translator->groupCount(), 2u);
  EXPECT_EQ(translator->activeLayoutName(), "us");
  EXPECT_EQ(translator->texts(keyY, {}).text, "y");
  translator->setActiveGroup(1);
  EXPECT_EQ(translator->activeLayoutName(), "de(nodeadkeys)");
  EXPECT_EQ(translator->texts(keyY, {}).text, "z");
  // With two groups the valid indices are 0 and 1, so 2 is the first one out of range; the earlier
  // choice stays and does not wrap to 0.
  translator->setActiveGroup(2);
  EXPECT_EQ(translator->activeGroup(), 1u);
}

struct TranslatedCase {
  const char* layout;
  std::uint32_t keycode;
  KeyModifiers modifiers;
  std::string text;
  KeyModifiers consumed;
  char32_t unshifted;
  std::optional<std::string> characters;
};

TEST(XkbTranslator, KeysTranslateToTextConsumedModifiersAndTheirUnshiftedCodePoint) {
  // Control+C has no consumed modifiers although its text becomes "\x03", whereas shift is
  // consumed for "A" and "!". The unshifted code point ignores the modifiers: Shift+1 still
  // reports '1'.
  const std::vector<TranslatedCase> cases = {
      {"us", keyA, {}, "a", {}, U'a', "a"},
      {"us", keyA, {.shift = true}, "A", {.shift = true}, U'a', "A"},
      {"de", keyY, {}, "z", {}, U'z', "z"},
      {"de", keyY, {.shift = true}, "Z", {.shift = true}, U'z', "Z"},
      {"us", keyC, {.control = true}, "\x03", {}, U'c', "c"},
      {"us", key1, {.shift = true}, "!", {.shift = true}, U'1', "!"},
      {"us", keyUp, {}, "", {}, 0, std::nullopt},
  };
  for (const TranslatedCase& example : cases) {
    const std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = example.layout});
    ASSERT_TRUE(translator) << example.layout;
    const KeyTranslation translation = translator->translate(example.keycode, example.modifiers);
    EXPECT_EQ(translation.texts.text, example.text) << example.layout << " " << example.keycode;
    EXPECT_EQ(translation.consumed, example.consumed) << example.layout << " " << example.keycode;
    EXPECT_EQ(translation.unshifted, example.unshifted) << example.layout << " " << example.keycode;
    EXPECT_EQ(translation.characters, example.characters) << example.layout << " " << example.keycode;
  }
}

TEST(XkbTranslator, AltGrHeldTypesTheThirdLevelUntilReleased) {
  std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "de"});
  ASSERT_TRUE(translator);
  // Both translate calls pass no modifiers, so "@" can come only from the AltGr state that noteKey
  // keeps.
  translator->noteKey(keyRightAlt, true);
  EXPECT_EQ(translator->translate(keyQ, {}).texts.text, "@");
  translator->noteKey(keyRightAlt, false);
  EXPECT_EQ(translator->translate(keyQ, {}).texts.text, "q");
}

TEST(XkbTranslator, RightHandModifiersFollowTheirKeysPressesAndReleases) {
  std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "us"});
  ASSERT_TRUE(translator);
  // A left-hand press comes first, while nothing else is held, so a flag wrongly set by it would
  // show.
  translator->noteKey(keyLeftShift, true);
  EXPECT_EQ(translator->rightHandModifiers(), RightHandModifiers{});
  for (const std::uint32_t key : {keyRightShift, keyRightControl, keyRightAlt, keyRightSuper}) {
    translator->noteKey(key, true);
  }
  EXPECT_EQ(translator->rightHandModifiers(), (RightHandModifiers{true, true, true, true}));
  // Releasing two of the four shows that each release clears its own flag and leaves the others.
  translator->noteKey(keyRightShift, false);
  translator->noteKey(keyRightAlt, false);
  EXPECT_EQ(translator->rightHandModifiers(), (RightHandModifiers{.control = true, .super = true}));
}

TEST(XkbTranslator, TheKeysymAKeyTypedTellsItsGroup) {
  const std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "us,de"});
  ASSERT_TRUE(translator);
  // The us group is active and has "y" on this key, so it answers first; "z" is missing there and
  // is found in the German group, 1.
  EXPECT_EQ(translator->groupTyping(keyY, keysymY), 0u);
  EXPECT_EQ(translator->groupTyping(keyY, keysymZ), 1u);
  // Shifted levels count: "Z" is typed in the second group too.
  EXPECT_EQ(translator->groupTyping(keyY, 0x5a), 1u);
  EXPECT_EQ(translator->groupTyping(keyY, keysymReturn), std::nullopt);
}

TEST(XkbTranslator, AKeyWithoutAKeycodeFindsTheFirstKeyTypingItsKeysymUnshifted) {
  std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "us,de"});
  ASSERT_TRUE(translator);
  EXPECT_EQ(translator->keycodeOf(keysymA), keyA);
  EXPECT_EQ(translator->keycodeOf(keysymZ), 52u);
  EXPECT_EQ(translator->keycodeOf(keysymReturn), 36u);
  EXPECT_EQ(translator->keycodeOf(keysymF1), 67u);
  // The lookup follows the active group: "z" moves from keycode 52 to 29, the key that types "y"
  // in us.
  translator->setActiveGroup(1);
  EXPECT_EQ(translator->keycodeOf(keysymZ), keyY);
  // Keysym 0 is xkb's "no symbol", so it must not match a key that merely has nothing at level 0.
  EXPECT_EQ(translator->keycodeOf(0), std::nullopt);
}

TEST(XkbTranslator, ABindingsCharacterNamesTheKeyTypingItUnshiftedInTheActiveGroup) {
  std::optional<XkbTranslator> translator = XkbTranslator::fromNames({.layout = "us,de"});
  ASSERT_TRUE(translator);
  const struct {
    std::uint32_t group;
    char32_t codePoint;
    std::optional<std::uint32_t> keycode;
  } cases[] = {
      {0, U'n', 57u},
      {0, U'N', 57u},          // its lower case
      {0, U'z', 52u},
      {1, U'z', keyY},         // German swaps Y and Z
      {1, U'\u00e4', 48u},    // ä, on the us layout's quote key
      {0, U'\u00e4', std::nullopt},
      {0, U'!', std::nullopt},  // only shifted
  };
  for (const auto& c : cases) {
    // The translator is shared by the rows, so each sets its group first; 'z' expects 52 in group
    // 0 and 29 in group 1.
    translator->setActiveGroup(c.group);
    EXPECT_EQ(translator->keycodeOfCodePoint(c.codePoint), c.keycode)
        << "U+" << std::hex << std::uint32_t(c.codePoint) << " in group " << c.group;
  }
}

TEST(XkbTranslator, ALayoutSwitchKeyLocksTheNextGroup) {
  std::optional<XkbTranslator> translator =
      XkbTranslator::fromNames({.layout = "us,de", .variant = ",nodeadkeys", .options = "grp:alt_shift_toggle"});
  ASSERT_TRUE(translator);
  EXPECT_EQ(translator->groupLockedByPress(keyA, {.option = true}), std::nullopt);
  EXPECT_EQ(translator->groupLockedByPress(keyLeftShift, {}), std::nullopt);
  // Shift's press completes the toggle only because Alt is passed as already held; the same key
  // without it, above, locks nothing.
  EXPECT_EQ(translator->groupLockedByPress(keyLeftShift, {.option = true}), 1u);
  // Asking twice is no repeat of the key.
  EXPECT_EQ(translator->groupLockedByPress(keyLeftShift, {.option = true}), 1u);
  // Asking only reports the group and leaves the active one alone, so the switch is applied here
  // by hand. From group 1 the next lock wraps round to 0.
  translator->setActiveGroup(1);
  EXPECT_EQ(translator->activeLayout(), (XkbLayoutNames::Group{"de", "nodeadkeys"}));
  EXPECT_EQ(translator->groupLockedByPress(keyLeftShift, {.option = true}), 0u);
}

TEST(XkbTranslator, NamesXkbCannotCompileGiveNoTranslator) {
  EXPECT_FALSE(XkbTranslator::fromNames({.layout = "no-such-layout-here"}));
}

}  // namespace
