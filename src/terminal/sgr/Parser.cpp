/*
 * Turns the numbers of one SGR sequence into attributes, or straight into style changes. next()
 * takes the parameter at idx_, steps past it, and hands underline styles, colours and colon groups
 * to helpers that move idx_ further when they use more; other codes come from a table built at
 * compile time. applyTo() shares idx_ and handles the semicolon forms itself, leaving the rest to
 * next(), so both must read a form alike. What no rule accepts becomes an unknown attribute
 * pointing into the parameters.
 */
#include "terminal/sgr/Parser.h"

#include <algorithm>
#include <array>

#include "terminal/sgr/Apply.h"

namespace nimbrel::terminal {
namespace {

using sgr::Attribute;
using sgr::ColorName;
using Tag = Attribute::Tag;

// Parameters that stand for one attribute on their own.
struct FixedCode {
  std::uint16_t code;
  Attribute attribute;
};

// Each code is an index into the table, so the order here is free but a code must stay below
// codes_with_attributes. 24 yields the style none, since no tag ends an underline.
constexpr FixedCode fixed_codes[] = {
    {0, Attribute::plain(Tag::unset)},
    {1, Attribute::plain(Tag::bold)},
    {2, Attribute::plain(Tag::faint)},
    {3, Attribute::plain(Tag::italic)},
    {4, Attribute::underlined(Style::Underline::single)},
    {5, Attribute::plain(Tag::blink)},
    {6, Attribute::plain(Tag::blink)},
    {7, Attribute::plain(Tag::inverse)},
    {8, Attribute::plain(Tag::invisible)},
    {9, Attribute::plain(Tag::strikethrough)},
    {21, Attribute::underlined(Style::Underline::double_)},
    {22, Attribute::plain(Tag::reset_bold)},
    {23, Attribute::plain(Tag::reset_italic)},
    {24, Attribute::underlined(Style::Underline::none)},
    {25, Attribute::plain(Tag::reset_blink)},
    {27, Attribute::plain(Tag::reset_inverse)},
    {28, Attribute::plain(Tag::reset_invisible)},
    {29, Attribute::plain(Tag::reset_strikethrough)},
    {39, Attribute::plain(Tag::reset_fg)},
    {49, Attribute::plain(Tag::reset_bg)},
    {53, Attribute::plain(Tag::overline)},
    {55, Attribute::plain(Tag::reset_overline)},
    {59, Attribute::plain(Tag::reset_underline_color)},
};

// Runs of eight parameters that pick a named colour.
struct NamedColorRange {
  std::uint16_t first_code;
  Tag tag;
  ColorName first_name;
};

// The highest range has to stay last, because the static_assert below checks the table's size
// against the final entry: 100 + 8 = 108.
constexpr NamedColorRange named_color_ranges[] = {
    {30, Tag::_8_fg, ColorName::black},
    {40, Tag::_8_bg, ColorName::black},
    {90, Tag::_8_bright_fg, ColorName::bright_black},
    {100, Tag::_8_bright_bg, ColorName::bright_black},
};

// The attribute of each code that stands for one, indexed by the code: SGR
// sequences of colourful output look one up for nearly every parameter.
constexpr std::size_t codes_with_attributes = 108;

// Codes that no entry fills stay empty, among them 38, 48 and 58, which lets applyTo() pass an
// incomplete colour form on to next().
constexpr std::array<std::optional<Attribute>, codes_with_attributes> codeAttributes() {
  std::array<std::optional<Attribute>, codes_with_attributes> table{};
  for (const FixedCode& fixed : fixed_codes) table[fixed.code] = fixed.attribute;
  for (const NamedColorRange& range : named_color_ranges) {
    for (std::uint16_t k = 0; k < 8; ++k) {
      // For 91, k is 1: the index is 90 + 1 and the colour 8 + 1 = 9, bright_red.
      table[range.first_code + k] = Attribute::withName(range.tag, ColorName(std::uint16_t(range.first_name) + k));
    }
  }
  return table;
}

constexpr std::array<std::optional<Attribute>, codes_with_attributes> code_attributes = codeAttributes();
static_assert(named_color_ranges[std::size(named_color_ranges) - 1].first_code + 8 == codes_with_attributes);

// 38, 48 and 58 introduce a colour: "5;index" or "2;r;g;b".
struct ColorCode {
  std::uint16_t code;
  Tag direct;
  Tag indexed;
};

constexpr ColorCode color_codes[] = {
    {38, Tag::direct_color_fg, Tag::_256_fg},
    {48, Tag::direct_color_bg, Tag::_256_bg},
    {58, Tag::underline_color, Tag::_256_underline_color},
};

constexpr std::uint16_t underline_code = 4;
constexpr std::uint16_t indexed_color_form = 5;
constexpr std::uint16_t direct_color_form = 2;

const ColorCode* colorCodeOf(std::uint16_t p) {
  const auto* found = std::ranges::find(color_codes, p, &ColorCode::code);
  return found == std::end(color_codes) ? nullptr : found;
}

// Keeps the low eight bits of each channel, so 256 becomes 0 and 511 becomes 255. The caller must
// pass at least three values.
Rgb rgbFrom(std::span<const std::uint16_t> channels) {
  return {std::uint8_t(channels[0]), std::uint8_t(channels[1]), std::uint8_t(channels[2])};
}

}  // namespace

std::optional<Attribute> sgr::attributeOfCode(std::uint16_t p) {
  if (p >= code_attributes.size()) return std::nullopt;
  return code_attributes[p];
}

using sgr::attributeOfCode;

std::optional<Attribute> SgrIterator::next() {
  const std::size_t i = idx_;
  const std::size_t n = params_.size();
  // One parameter is the default step; a helper that uses more sets idx_ again, and one that gives
  // up early leaves it, so the walk still moves on. Only an empty list can reach its end with i at
  // 0.
  idx_ = i + 1;
  // A bare CSI m is one reset.
  if (i >= n) return i == 0 ? std::optional(Attribute::plain(Tag::unset)) : std::nullopt;

  const std::uint16_t p = params_[i];
  const bool colon = colonAfter(i);
  if (p == underline_code && colon) return underlineStyle(i);
  // Colour codes are tested before the general colon check, or 38:5:1 would end as an unknown
  // group.
  if (const ColorCode* color_code = colorCodeOf(p)) return color(color_code->direct, color_code->indexed, i);
  if (colon) return colonGroupUnknown(i);
  return attributeOfCode(p).value_or(unknownFrom(i));
}

void SgrIterator::applyTo(Style& style) {
  for (;;) {
    const std::size_t i = idx_;
    // The shortcuts need a parameter with no colon after it. An empty list goes to next() too,
    // which supplies its single reset.
    if (i < params_.size() && !colonAfter(i)) {
      if (applyColorForm(style)) continue;
      if (const std::optional<Attribute> attribute = attributeOfCode(params_[i])) {
        (void)sgr::applyAttribute(style, *attribute);
        idx_ = i + 1;
        continue;
      }
    }
    const std::optional<Attribute> attribute = next();
    if (!attribute) return;
    (void)sgr::applyAttribute(style, *attribute);
  }
}

// 38, 48 or 58 followed by ";5;index" or ";2;r;g;b", read as color() reads
// them; false for every other form.
bool SgrIterator::applyColorForm(Style& style) {
  const std::size_t i = idx_;
  const std::size_t left = params_.size() - i;
  // The shortest form has three values. A false return leaves idx_ and the style untouched, so
  // next() can read the same parameters again.
  if (left < 3) return false;
  Style::Color* target = nullptr;
  switch (params_[i]) {
    case 38:
      target = &style.fg_color;
      break;
    case 48:
      target = &style.bg_color;
      break;
    case 58:
      target = &style.underline_color;
      break;
    default:
      return false;
  }
  switch (params_[i + 1]) {
    case indexed_color_form:
      *target = Style::Color::fromPalette(std::uint8_t(params_[i + 2]));
      idx_ = i + 3;
      return true;
    case direct_color_form:
      if (left < 5) return false;
      *target = Style::Color::fromRgb(rgbFrom(params_.subspan(i + 2, 3)));
      idx_ = i + 5;
      return true;
  }
  return false;
}

// The length of the run of colons starting after parameter c, never reaching
// past the last parameter.
std::size_t SgrIterator::colonRunFrom(std::size_t c) const {
  // c must be a position in the list, or the subtraction wraps. In 38:2:10:20:30 with c at 1, both
  // the bound and the run are 3.
  const std::size_t bound = params_.size() - c - 1;
  std::size_t run = 0;
  while (run < bound && colonAfter(c + run)) ++run;
  return run;
}

void SgrIterator::skipColonGroup(std::size_t c) {
  idx_ = c + 1 < params_.size() ? c + colonRunFrom(c) + 1 : c + 1;
}

Attribute SgrIterator::unknownFrom(std::size_t i) const {
  return Attribute::unknownRun(params_, params_.subspan(i));
}

// Sub-parameters after anything but 4, 38, 48 and 58: the whole group is one
// unknown attribute.
Attribute SgrIterator::colonGroupUnknown(std::size_t i) {
  const std::size_t n = params_.size();
  // j ends on the last member of the group, or at n when the list itself ends in a colon. The
  // count is then cut to fit: for a lone "1:" it is min(2, 1) = 1.
  std::size_t j = i + 1;
  while (j < n && colonAfter(j)) ++j;
  idx_ = j + 1;
  return Attribute::unknownRun(params_, params_.subspan(i, std::min(j - i + 1, n - i)));
}

// 4:kind picks an underline style; kinds above 5 fall back to single.
Attribute SgrIterator::underlineStyle(std::size_t i) {
  if (params_.size() - i < 2) return unknownFrom(i);
  // More sub-parameters follow the kind, as in 4:3:1: the group is skipped, while the unknown run
  // still reaches the end of the list.
  if (colonAfter(i + 1)) {
    skipColonGroup(i + 1);
    return unknownFrom(i);
  }
  idx_ = i + 2;
  const std::uint16_t kind = params_[i + 1];
  return Attribute::underlined(kind <= std::uint16_t(Style::Underline::dashed) ? Style::Underline(kind)
                                                                                : Style::Underline::single);
}

Attribute SgrIterator::color(Tag direct, Tag indexed, std::size_t i) {
  const std::size_t left = params_.size() - i;
  if (left < 2) return unknownFrom(i);
  switch (params_[i + 1]) {
    case indexed_color_form:
      if (left == 2) return unknownFrom(i);
      idx_ = i + 3;
      return Attribute::withPalette(indexed, std::uint8_t(params_[i + 2]));
    case direct_color_form:
      return directColor(direct, i).value_or(unknownFrom(i));
  }
  return unknownFrom(i);
}

// Either 38;2;r;g;b (any separators after the 2), 38:2:r:g:b, or
// 38:2:space:r:g:b whose colour space is ignored.
std::optional<Attribute> SgrIterator::directColor(Tag tag, std::size_t i) {
  const std::size_t c = i + 1;  // the position of the 2
  // Too short for any direct form: only the code is used up, and the 2 is read next as faint.
  if (params_.size() - i < 5) return std::nullopt;
  if (!colonAfter(i)) {
    idx_ = c + 4;
    return Attribute::withRgb(tag, rgbFrom(params_.subspan(i + 2, 3)));
  }
  // The colons after the 2 tell the forms apart: 2:r:g:b has three, 2:space:r:g:b four. A run of
  // four also proves that a sixth parameter exists, which the length check above does not.
  switch (colonRunFrom(c)) {
    case 3:
      idx_ = c + 4;
      return Attribute::withRgb(tag, rgbFrom(params_.subspan(i + 2, 3)));
    case 4:
      idx_ = c + 5;
      return Attribute::withRgb(tag, rgbFrom(params_.subspan(i + 3, 3)));
  }
  // Other lengths drop the group: 38:2:1:2;3;1 has a run of 2, so idx_ becomes 1 + 2 + 1 = 4, the
  // position of the 3.
  skipColonGroup(c);
  return std::nullopt;
}

}  // namespace nimbrel::terminal
