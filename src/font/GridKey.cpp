/*
 * Builds a GridKey from the configuration and a size, hashes it and compares two of them. build
 * collects the font requests style by style, then the code point map, the metric adjustments and
 * the synthesis setting, and calls hashFields last because that reads all the others. Equality
 * looks at the same fields as the hash; point sizes and percentages are compared by their bits, as
 * they are hashed. A field added to the key has to go into equality too, or grids that draw
 * differently could be taken for one.
 */
#include "font/GridKey.h"

#include <algorithm>
#include <bit>
#include <variant>

#include "base/Wyhash.h"
#include "config/Config.h"
#include "font/Adjustments.h"

namespace nimbrel::font {

namespace {

// Hashes the bytes of the value as they lie in memory, so the width of T is part of the result and
// T must have no padding. The assertion pins the byte order.
template <class T>
void feed(Wyhash& hasher, T value) {
  static_assert(std::endian::native == std::endian::little);
  hasher.update({reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
}

void feedCodepoint(Wyhash& hasher, char32_t codepoint) {
  const auto cp = std::uint32_t(codepoint);
  // Three bytes hold any code point, the highest being U+10FFFF; U+1F600 goes in as 00, F6, 01.
  hasher.update(std::array{std::uint8_t(cp), std::uint8_t(cp >> 8), std::uint8_t(cp >> 16)});
}

// One style's settings as the key takes them.
struct StyleSettings {
  const config::RepeatableString config::Config::*families;
  const config::FontStyle config::Config::*style;
  const ArenaArray<config::FontVariation> config::Config::*variations;
  bool bold;
  bool italic;
};

using config::Config;

// The order is shared with ends and styles in build, which use the same index.
constexpr std::array<StyleSettings, 4> style_settings = {{
    {&Config::font_family, &Config::font_style, &Config::font_variation, false, false},
    {&Config::font_family_bold, &Config::font_style_bold, &Config::font_variation_bold, true, false},
    {&Config::font_family_italic, &Config::font_style_italic, &Config::font_variation_italic, false, true},
    {&Config::font_family_bold_italic, &Config::font_style_bold_italic, &Config::font_variation_bold_italic, true,
     true},
}};

bool sameModifiers(const Metrics::ModifierSet& a, const Metrics::ModifierSet& b) {
  for (std::size_t k = 0; k < Metrics::key_count; ++k) {
    const auto& x = a.get(Metrics::Key(k));
    const auto& y = b.get(Metrics::Key(k));
    if (x.has_value() != y.has_value()) return false;
    if (!x) continue;
    if (x->value.index() != y->value.index()) return false;
    // As hashed: a percentage bit for bit.
    if (const auto* p = std::get_if<config::MetricModifier::Percent>(&x->value)) {
      // Comparing the numbers would call 0.0 and -0.0 equal although they are hashed differently,
      // and a NaN unequal to itself.
      if (std::bit_cast<std::uint64_t>(p->factor) !=
          std::bit_cast<std::uint64_t>(std::get<config::MetricModifier::Percent>(y->value).factor)) {
        return false;
      }
    } else if (*x != *y) {
      return false;
    }
  }
  return true;
}

}  // namespace

Result<void> GridKey::build(const config::Config& config, DesiredSize size) noexcept {
  font_size = size;
  std::size_t count = 0;
  // Counted first so that one reservation covers the descriptors of all four styles.
  for (const StyleSettings& settings : style_settings) count += (config.*settings.families).list.size();
  TRY(descriptors.reserve(arena, count));

  // Running totals into the one descriptor list. With two regular families, one bold, no italic
  // and one bold italic they become 2, 3, 3 and 4, so a style without families ends where the one
  // before it does.
  const std::array<std::size_t*, 4> ends = {&regular_end, &bold_end, &italic_end, &bold_italic_end};
  for (std::size_t s = 0; s < style_settings.size(); ++s) {
    const StyleSettings& settings = style_settings[s];
    const config::FontStyle& style = config.*settings.style;
    // A style given by name already says which face is wanted, so bold and italic are left out of
    // its requests.
    const bool named = style.kind == config::FontStyle::Kind::name;
    ArenaArray<config::FontVariation> variations;
    TRY(variations.reserve(arena, (config.*settings.variations).size()));
    for (const config::FontVariation& variation : config.*settings.variations) {
      TRY(variations.append(arena, variation));
    }
    std::optional<std::string_view> style_name;
    if (named) style_name = TRY(config::copyText(arena, style.name));
    for (const std::string_view family : (config.*settings.families).list) {
      TRY(descriptors.append(arena, discovery::Descriptor{.family = TRY(config::copyText(arena, family)),
                                                          .style = style_name,
                                                          .variations = variations,
                                                          .size = size.points,
                                                          .bold = settings.bold && !named,
                                                          .italic = settings.italic && !named}));
    }
    *ends[s] = descriptors.size();
    // The regular style stays on whatever the configuration says; the others are off when set to
    // false_.
    styles[s] = s == 0 || style.kind != config::FontStyle::Kind::false_;
  }
  codepoint_map = TRY(config.font_codepoint_map.clone(arena));
  metric_modifiers = adjustments(config);
  synthetic = config.font_synthetic_style;
  hashFields();
  return {};
}

void GridKey::hashFields() noexcept {
  Wyhash hasher(0);
  feed(hasher, std::bit_cast<std::uint32_t>(font_size.points));
  feed(hasher, font_size.xdpi);
  feed(hasher, font_size.ydpi);
  // The length goes in ahead of the entries, which keeps the end of one list from passing for the
  // start of the next.
  feed(hasher, std::uint64_t(descriptors.size()));
  for (const discovery::Descriptor& descriptor : descriptors) descriptor.hash(hasher);
  feed(hasher, std::uint64_t(codepoint_map.list.size()));
  for (const config::FontCodepointMap::Entry& entry : codepoint_map.list) {
    feedCodepoint(hasher, entry.range.start);
    feedCodepoint(hasher, entry.range.end);
    entry.descriptor.hash(hasher);
  }
  // Only the adjustments that are set go in, each after its key and its kind, so equal bytes under
  // another key or kind are hashed differently.
  std::uint32_t modifiers = 0;
  for (std::size_t k = 0; k < Metrics::key_count; ++k) modifiers += metric_modifiers.get(Metrics::Key(k)) ? 1 : 0;
  feed(hasher, modifiers);
  for (std::size_t k = 0; k < Metrics::key_count; ++k) {
    const auto& modifier = metric_modifiers.get(Metrics::Key(k));
    if (!modifier) continue;
    feed(hasher, std::uint8_t(k));
    feed(hasher, std::uint8_t(modifier->value.index()));
    std::visit([&](auto value) { feed(hasher, value); }, modifier->value);
  }
  // Which requests are whose, and which styles may be synthesised or
  // asked for: grids that differ there draw differently.
  for (const std::size_t end : {regular_end, bold_end, italic_end, bold_italic_end}) feed(hasher, std::uint64_t(end));
  feed(hasher, synthetic.bits);
  for (const bool allowed : styles) feed(hasher, std::uint8_t(allowed));
  hash = hasher.final();
}

bool operator==(const GridKey& a, const GridKey& b) noexcept {
  const auto sameRequests = [](const auto& x, const auto& y) {
    return std::ranges::equal(x, y, [](const auto& p, const auto& q) { return p.sameRequest(q); });
  };
  const auto sameEntries = [](const auto& x, const auto& y) {
    return std::ranges::equal(x, y, [](const auto& p, const auto& q) {
      return p.range.start == q.range.start && p.range.end == q.range.end && p.descriptor.sameRequest(q.descriptor);
    });
  };
  // The hash goes first as a quick way to tell keys apart; the fields still follow, because
  // different keys can share a hash.
  return a.hash == b.hash && std::bit_cast<std::uint32_t>(a.font_size.points) ==
                                 std::bit_cast<std::uint32_t>(b.font_size.points) &&
         a.font_size.xdpi == b.font_size.xdpi && a.font_size.ydpi == b.font_size.ydpi &&
         sameRequests(a.descriptors, b.descriptors) && sameEntries(a.codepoint_map.list, b.codepoint_map.list) &&
         sameModifiers(a.metric_modifiers, b.metric_modifiers) && a.regular_end == b.regular_end &&
         a.bold_end == b.bold_end && a.italic_end == b.italic_end && a.bold_italic_end == b.bold_italic_end &&
         a.synthetic == b.synthetic && a.styles == b.styles;
}

}  // namespace nimbrel::font
