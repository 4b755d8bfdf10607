/*
 * Compares each text with the exact characters expected, trailing blanks included, and each key's
 * colour with Dear ImGui's own conversion. Inputs too long for their buffers show where the text
 * is cut and that the terminating zero still has its place. The colour test runs through every key
 * number, so the hues beyond one turn are covered too.
 */
#include "inspector/KeyEventText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nimbrel::inspector {
namespace {

using input::Binding::Action;
using input::Binding::ActionTag;
using input::Mods;

struct TextCase {
  std::string input;
  std::string shown;
};

TEST(KeyEventText, CodepointsInHexOrAQuestionMarkForInvalidText) {
  // The invalid inputs differ in kind: a byte that never occurs in UTF-8, a sequence broken off
  // after a valid letter, an encoded surrogate and an overlong form.
  const std::vector<TextCase> cases = {
      {"\xc3\xa9", "U+E9 "},
      {"a\xf0\x9f\x98\x80", "U+61 U+1F600 "},
      {std::string(1, '\0'), "U+0 "},
      {"\xff", "?"},
      {"a\xc3", "?"},
      {"\xed\xa0\x80", "?"},
      {"\xc0\xaf", "?"},
      // 30 blanks need 150 bytes: 127 of them fit beside the zero byte.
      {std::string(30, ' '), std::string("U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 "
                                         "U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+20 U+")},
  };
  for (const TextCase& c : cases) EXPECT_EQ(codepointsText(c.input).view(), c.shown) << c.input;
  // 25 whole pieces of 5 characters make 125, and "U+" of the 26th fills the last two places.
  EXPECT_EQ(codepointsText(std::string(30, ' ')).view().size(), 127u);
}

TEST(KeyEventText, PtyBytesShowEscapePrintablesAndHex) {
  const std::vector<TextCase> cases = {
      {"\x1bOA", "ESC OA"},
      {"\r", "0xD "},
      {" !~\x7f", "0x20 !~0x7F "},
      {"\x1b[1;2A", "ESC [1;2A"},
      {"\x80\xff", "0x80 0xFF "},
      {std::string(1, '\0'), "0x0 "},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ptyBytesText(c.input).view(), c.shown) << c.input;
  // Each return becomes the 4 characters "0xD ", 400 in all; 63 whole pieces take 252 of the 255
  // places and the last three hold "0xD" without its blank.
  const std::string many_returns(100, '\r');
  const CutText<256> cut = ptyBytesText(many_returns);
  EXPECT_EQ(cut.view().size(), 255u);
  EXPECT_EQ(cut.view().substr(250), "D 0xD");
  EXPECT_EQ(cut.c_str()[255], '\0');
}

TEST(KeyEventText, BindingsAreTagNamesJoinedByCommas) {
  EXPECT_EQ(bindingText({}).view(), "");
  const std::vector one{Action::make<ActionTag::new_tab>()};
  EXPECT_EQ(bindingText(one).view(), "new_tab");
  const std::vector two{Action::make<ActionTag::goto_tab>(3), Action::make<ActionTag::new_tab>()};
  EXPECT_EQ(bindingText(two).view(), "goto_tab, new_tab");
  // 40 names of 7 characters and 39 separators of 2 would take 358, so the text is cut at 255.
  // Reading it back through c_str makes the size depend on the terminating zero as well.
  const std::vector many(40, Action::make<ActionTag::new_tab>());
  const std::string joined = bindingText(many).c_str();
  EXPECT_EQ(joined.size(), 255u);
  EXPECT_EQ(joined.substr(0, 18), "new_tab, new_tab, ");
}

TEST(KeyEventText, ModifierNamesInColumnOrder) {
  struct Case {
    std::uint16_t bits;
    std::string names;
  };
  // The order of the names follows modifier_labels, not the order of the bits given here; the side
  // and lock bits have no label and add nothing.
  const std::vector<Case> cases = {
      {Mods::shift | Mods::super, "Shift+Super"},
      {Mods::super | Mods::alt | Mods::ctrl | Mods::shift, "Shift+Ctrl+Alt+Super"},
      {Mods::ctrl | Mods::ctrl_side, "Ctrl"},
      {Mods::caps_lock | Mods::num_lock, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(modifierNames(Mods{c.bits}).view(), c.names) << c.bits;
}

// Packing to 8 bits a channel allows an exact comparison where the two conversions may differ in
// the last places of a float.
ImU32 packed(const ImVec4& color) { return ImGui::ColorConvertFloat4ToU32(color); }

TEST(KeyEventText, TheUnidentifiedKeyIsKeyZerosRed) {
  // Hue 0 falls in the first sector with f at 0, giving 0.9, 0.45 and 0.45; times 255 these are
  // about 229.5 and 114.75, truncated to 229 and 114.
  const ImVec4 color = keyColor(input::Key::unidentified);
  EXPECT_EQ(color.x, 229.0F / 255.0F);
  EXPECT_EQ(color.y, 114.0F / 255.0F);
  EXPECT_EQ(color.z, 114.0F / 255.0F);
  EXPECT_EQ(color.w, 1.0F);
}

// Dear ImGui's own conversion, on the hue taken modulo one turn, agrees for
// every key to the 8 bits the colour is packed in.
TEST(KeyEventText, KeyColorsMatchDearImguisHsvConversion) {
  for (std::size_t number = 0; number < input::enum_count<input::Key>; ++number) {
    // Reduced in integers before the division, so key 6 gives 282 % 256 = 26 and a hue of 26/256.
    const float hue = float(number * 47 % 256) / 256.0F;
    ImVec4 expected{0, 0, 0, 1};
    ImGui::ColorConvertHSVtoRGB(hue, 0.5F, 0.9F, expected.x, expected.y, expected.z);
    // Truncated as keyColor does it, because packing rounds to the nearest: a channel of 0.9 lies
    // at about 229.5, where a tiny difference would otherwise decide between 229 and 230.
    const ImVec4 truncated{std::floor(expected.x * 255) / 255, std::floor(expected.y * 255) / 255,
                           std::floor(expected.z * 255) / 255, 1};
    EXPECT_EQ(packed(keyColor(input::Key(number))), packed(truncated)) << "key " << number;
  }
}

}  // namespace
}  // namespace nimbrel::inspector
