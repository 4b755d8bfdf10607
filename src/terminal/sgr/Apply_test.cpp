/*
 * Checks applyAttribute by what it changes: each case applies one attribute to a copy of a
 * starting style, and the differences are written out as text and compared with the expected text.
 * A field changed by mistake therefore shows up as extra words, without an assertion for each
 * field. Attributes that set something mostly start from a blank style, and those that clear
 * something start from one with everything set, since otherwise there would be no difference to
 * see.
 */
#include "terminal/sgr/Apply.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel::terminal::sgr {
namespace {

using Tag = Attribute::Tag;
using Flag = Style::Flag;
using Underline = Style::Underline;

// The kinds are written so that they cannot be confused: "none", "p9" for palette index 9,
// "#070809" for rgb 7, 8, 9.
std::string colorText(const Style::Color& color) {
  switch (color.tag) {
    case Style::Color::Tag::none:
      return "none";
    case Style::Color::Tag::palette:
      return fmt::format("p{}", color.palette);
    case Style::Color::Tag::rgb:
      return fmt::format("#{:02x}{:02x}{:02x}", color.rgb.r, color.rgb.g, color.rgb.b);
  }
  // Ends the function for a tag value outside the enumeration, where no case returns.
  return {};
}

// What differs between two styles, field by field, as the second has it.
std::string changes(const Style& before, const Style& after) {
  // Pairs a flag with its word in the text. The order of the table is the order of the words, so
  // the expected string of the `unset` case depends on it.
  struct NamedFlag {
    Flag flag;
    const char* name;
  };
  static constexpr NamedFlag flags[] = {
      {Flag::bold, "bold"},         {Flag::italic, "italic"},         {Flag::faint, "faint"},
      {Flag::blink, "blink"},       {Flag::inverse, "inverse"},       {Flag::invisible, "invisible"},
      {Flag::strikethrough, "strikethrough"}, {Flag::overline, "overline"},
  };
  std::vector<std::string> changed;
  for (const NamedFlag& f : flags) {
    if (before.flags.has(f.flag) != after.flags.has(f.flag)) {
      changed.push_back(fmt::format("{} {}", f.name, after.flags.has(f.flag) ? "on" : "off"));
    }
  }
  // The underline is a style with several values, not an on/off flag, so it is compared apart from
  // the table and printed as its number: curly is 3.
  if (before.flags.underline() != after.flags.underline()) {
    changed.push_back(fmt::format("underline {}", int(after.flags.underline())));
  }
  // Pointers to members let one loop compare the three colours of both styles.
  const std::pair<Style::Color Style::*, const char*> colors[] = {
      {&Style::fg_color, "fg"}, {&Style::bg_color, "bg"}, {&Style::underline_color, "underline color"}};
  for (const auto& [color, name] : colors) {
    if (!(before.*color == after.*color)) changed.push_back(fmt::format("{} {}", name, colorText(after.*color)));
  }
  // Two equal styles give an empty string.
  return fmt::format("{}", fmt::join(changed, ", "));
}

// Every flag on, a double underline and all three colours.
Style busyStyle() {
  Style style;
  // Assigning the bits as a whole comes before setUnderline, so it cannot overwrite what that call
  // stores.
  style.flags.bits = 0xff;
  style.flags.setUnderline(Underline::double_);
  // The colours differ in kind and value from those the cases set. A case that set a colour
  // already present would show no change.
  style.fg_color = Style::Color::fromPalette(1);
  style.bg_color = Style::Color::fromRgb({1, 2, 3});
  style.underline_color = Style::Color::fromPalette(4);
  return style;
}

TEST(SgrApply, EachAttributeChangesItsOwnFields) {
  const Style blank;
  const Style busy = busyStyle();
  // `from` refers to one of the two styles above, which outlive the table; the loop works on a
  // copy, so neither is altered by a case.
  struct Case {
    const Style& from;
    Attribute attribute;
    const char* changed;
  };
  // The `unset` row names every field that changes() knows, which also proves that busyStyle sets
  // them all. ColorName(200) has no name and must pass through as an index, and palette index 0
  // must count as a colour, not as none.
  const Case cases[] = {
      {busy, Attribute::plain(Tag::unset),
       "bold off, italic off, faint off, blink off, inverse off, invisible off, strikethrough off, "
       "overline off, underline 0, fg none, bg none, underline color none"},
      {blank, Attribute::plain(Tag::bold), "bold on"},
      {busy, Attribute::plain(Tag::reset_bold), "bold off, faint off"},
      {blank, Attribute::plain(Tag::italic), "italic on"},
      {busy, Attribute::plain(Tag::reset_italic), "italic off"},
      {blank, Attribute::plain(Tag::faint), "faint on"},
      {blank, Attribute::underlined(Underline::curly), "underline 3"},
      {busy, Attribute::underlined(Underline::none), "underline 0"},
      {blank, Attribute::withRgb(Tag::underline_color, {7, 8, 9}), "underline color #070809"},
      {blank, Attribute::withPalette(Tag::_256_underline_color, 200), "underline color p200"},
      {busy, Attribute::plain(Tag::reset_underline_color), "underline color none"},
      {blank, Attribute::plain(Tag::overline), "overline on"},
      {busy, Attribute::plain(Tag::reset_overline), "overline off"},
      {blank, Attribute::plain(Tag::blink), "blink on"},
      {busy, Attribute::plain(Tag::reset_blink), "blink off"},
      {blank, Attribute::plain(Tag::inverse), "inverse on"},
      {busy, Attribute::plain(Tag::reset_inverse), "inverse off"},
      {blank, Attribute::plain(Tag::invisible), "invisible on"},
      {busy, Attribute::plain(Tag::reset_invisible), "invisible off"},
      {blank, Attribute::plain(Tag::strikethrough), "strikethrough on"},
      {busy, Attribute::plain(Tag::reset_strikethrough), "strikethrough off"},
      {busy, Attribute::withRgb(Tag::direct_color_fg, {0xaa, 0xbb, 0xcc}), "fg #aabbcc"},
      {busy, Attribute::withRgb(Tag::direct_color_bg, {0xaa, 0xbb, 0xcc}), "bg #aabbcc"},
      {blank, Attribute::withName(Tag::_8_fg, ColorName::red), "fg p1"},
      {blank, Attribute::withName(Tag::_8_bright_fg, ColorName::bright_red), "fg p9"},
      {blank, Attribute::withName(Tag::_8_fg, ColorName(200)), "fg p200"},
      {blank, Attribute::withPalette(Tag::_256_fg, 44), "fg p44"},
      {blank, Attribute::withName(Tag::_8_bg, ColorName::white), "bg p7"},
      {blank, Attribute::withName(Tag::_8_bright_bg, ColorName::bright_white), "bg p15"},
      {busy, Attribute::withPalette(Tag::_256_bg, 0), "bg p0"},
      {busy, Attribute::plain(Tag::reset_fg), "fg none"},
      {busy, Attribute::plain(Tag::reset_bg), "bg none"},
  };
  for (const Case& c : cases) {
    Style after = c.from;
    // The attribute's own formatter identifies the failing case. ASSERT ends the test here, as the
    // differences mean little if the attribute was not recognised.
    ASSERT_TRUE(applyAttribute(after, c.attribute)) << fmt::format("{}", c.attribute);
    EXPECT_EQ(changes(c.from, after), c.changed) << fmt::format("{}", c.attribute);
  }
}

TEST(SgrApply, UnknownChangesNothing) {
  const std::uint16_t params[] = {26};
  // Starting from the busy style means that a stray reset would be noticed as well as a stray set.
  Style style = busyStyle();
  EXPECT_FALSE(applyAttribute(style, Attribute::unknownRun(params, params)));
  // Compares the whole styles, not just the fields that changes() lists.
  EXPECT_EQ(style, busyStyle());
}

}  // namespace
}  // namespace nimbrel::terminal::sgr
