/*
 * Checks both key functions with tables of presses, each row naming its case so that a failure
 * says which one broke. The expected values are compared whole, through the defaulted equality of
 * the result types, so a wrong flag or consumed modifier fails as surely as a wrong key. Small
 * helpers build the expected key events to keep the rows short.
 */
#include "terminal/BroadcastKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

using Input::Action;
using Input::Mods;

// XKB keycodes of a US keyboard.
constexpr std::uint32_t key_3 = 12, key_0 = 19, key_backspace = 22, key_tab = 23, key_return = 36, key_l = 46,
                        key_shift = 50, key_b = 56, key_c = 54, key_escape = 9, key_left = 113, key_delete = 119,
                        key_kp_enter = 104;

constexpr KeyModifiers altShift{.option = true, .shift = true};

// An empty `position` means that the press is no pinned-tab shortcut.
struct PinnedCase {
  const char* what;
  KeyDownEvent event;
  std::optional<std::size_t> position;
};

TEST(PinnedTabShortcut, AltOrSuperWithShiftAndADigitOneToNineOnly) {
  // Rows with a code point show that it wins over the text: "§" with the code point '3' still
  // gives 2. Rows without one fall back to the text, where "(" is the last of the nine shifted
  // digits and gives 8. The remaining rows each break one condition: a key outside 1 to 9, a
  // modifier too many, or one too few.
  const PinnedCase cases[] = {
      {"alt+shift+3", {.keycode = key_3, .modifiers = altShift, .text = "#", .unshiftedCodepoint = U'3'}, 2},
      {"super+shift+1", {.modifiers = {.shift = true, .command = true}, .unshiftedCodepoint = U'1'}, 0},
      {"alt+shift+9", {.modifiers = altShift, .unshiftedCodepoint = U'9'}, 8},
      // The digit key of another layout, whatever its shifted character.
      {"de alt+shift+3", {.modifiers = altShift, .text = "§", .unshiftedCodepoint = U'3'}, 2},
      // Without the key's own code point, the US shifted digits count.
      {"# without a keymap", {.modifiers = altShift, .text = "#"}, 2},
      {"( without a keymap", {.modifiers = altShift, .text = "("}, 8},
      {"alt+shift+0", {.keycode = key_0, .modifiers = altShift, .text = ")", .unshiftedCodepoint = U'0'}, {}},
      {"a letter", {.modifiers = altShift, .text = "A", .unshiftedCodepoint = U'a'}, {}},
      {"ctrl+alt+shift+3", {.modifiers = {.control = true, .option = true, .shift = true}, .unshiftedCodepoint = U'3'},
       {}},
      {"alt+super+shift+3", {.modifiers = {.option = true, .shift = true, .command = true}, .unshiftedCodepoint = U'3'},
       {}},
      {"caps lock", {.modifiers = {.option = true, .shift = true, .capsLock = true}, .unshiftedCodepoint = U'3'}, {}},
      {"keypad", {.modifiers = {.option = true, .shift = true, .numericPad = true}, .unshiftedCodepoint = U'3'}, {}},
      {"shift alone", {.modifiers = {.shift = true}, .text = "#", .unshiftedCodepoint = U'3'}, {}},
      {"alt alone", {.modifiers = {.option = true}, .text = "3", .unshiftedCodepoint = U'3'}, {}},
  };
  for (const PinnedCase& c : cases) EXPECT_EQ(pinnedTabShortcut(c.event), c.position) << c.what;
}

// Spells out an expected event field by field. `text` is empty where the press carried only a
// control character, since the code under test drops it, and `consumed` is then 0 even if
// modifiers are held.
Input::KeyEvent press(std::uint32_t keycode, std::optional<std::string> text, std::uint32_t mods,
                      std::uint32_t consumed, char32_t unshifted, Action action = Action::press) {
  return {.action = action,
          .keycode = keycode,
          .text = std::move(text),
          .mods = Mods{mods},
          .consumedMods = Mods{consumed},
          .unshiftedCodepoint = std::uint32_t(unshifted)};
}

// Sets the binding flag, which every key passed on as itself carries; there is no release event
// after it.
TypedKeys pressed(Input::KeyEvent event) { return TypedKeys{{std::move(event)}, true}; }

// Leaves the binding flag false, unlike `pressed`, so the Return rows also check that the flag is
// not set.
const TypedKeys plainReturn{{{.action = Action::press, .keycode = key_return},
                             {.action = Action::release, .keycode = key_return}}};

struct TypingCase {
  const char* what;
  KeyDownEvent event;
  MirroredTyping typed;
};

TEST(MirroredTyping, TextAsTextReturnAsReturnAndEveryOtherKeyAsItself) {
  // The order of the tests shows in several rows. "é" has no keycode but is still typed, because
  // text is looked at before a zero keycode is turned away. Keypad Enter, keycode 104, comes out
  // as 36 with its modifier gone. Ctrl+C keeps its modifier but loses the text "\x03", while
  // Alt+Shift+B keeps "B" and counts only shift as consumed, because shift made the capital.
  const TypingCase cases[] = {
      {"l", {.keycode = key_l, .text = "l", .unshiftedCodepoint = U'l'}, TypedText{"l"}},
      {"shift+l", {.keycode = key_l, .modifiers = {.shift = true}, .text = "L", .unshiftedCodepoint = U'l'},
       TypedText{"L"}},
      {"a composed character", {.text = "é"}, TypedText{"é"}},
      {"return", {.keycode = key_return, .text = "\r"}, plainReturn},
      {"shift+return", {.keycode = key_return, .modifiers = {.shift = true}, .text = "\r"}, plainReturn},
      {"keypad enter", {.keycode = key_kp_enter, .modifiers = {.numericPad = true}, .text = "\r"}, plainReturn},
      {"backspace", {.keycode = key_backspace, .text = "\b"}, pressed(press(key_backspace, {}, 0, 0, 0))},
      {"held backspace", {.keycode = key_backspace, .text = "\b", .isRepeat = true},
       pressed(press(key_backspace, {}, 0, 0, 0, Action::repeat))},
      {"tab", {.keycode = key_tab, .text = "\t"}, pressed(press(key_tab, {}, 0, 0, 0))},
      {"escape", {.keycode = key_escape, .text = "\x1b"}, pressed(press(key_escape, {}, 0, 0, 0))},
      {"left", {.keycode = key_left}, pressed(press(key_left, {}, 0, 0, 0))},
      {"delete", {.keycode = key_delete, .text = "\x7f"}, pressed(press(key_delete, {}, 0, 0, 0))},
      {"ctrl+c", {.keycode = key_c, .modifiers = {.control = true}, .text = "\x03", .unshiftedCodepoint = U'c'},
       pressed(press(key_c, {}, Mods::ctrl, 0, U'c'))},
      {"alt+b", {.keycode = key_b, .modifiers = {.option = true}, .text = "b", .unshiftedCodepoint = U'b'},
       pressed(press(key_b, "b", Mods::alt, 0, U'b'))},
      {"alt+shift+b",
       {.keycode = key_b, .modifiers = {.option = true, .shift = true}, .text = "B", .unshiftedCodepoint = U'b'},
       pressed(press(key_b, "B", Mods::alt | Mods::shift, Mods::shift, U'b'))},
      {"super+l", {.keycode = key_l, .modifiers = {.command = true}, .text = "l", .unshiftedCodepoint = U'l'},
       pressed(press(key_l, "l", Mods::super, 0, U'l'))},
      {"the shift key itself", {.keycode = key_shift, .modifiers = {.shift = true}}, std::monostate{}},
      {"no key and no text", {}, std::monostate{}},
  };
  for (const TypingCase& c : cases) EXPECT_EQ(mirroredTyping(c.event), c.typed) << c.what;
}

}  // namespace
}  // namespace vorlix
