/*
 * Reads modifier remappings and keeps them as a list with one mapping per source key, along with
 * three bit summaries of which modifiers are mapped. Parsing turns each side of the entry into a
 * Mods value, reserves room, and only then hands the sources to map, the one place that adds
 * mappings and summary bits. Since a source occurs once at most, lookups, replacement and
 * comparison can all work by searching for it.
 */
#include "config/KeyRemapSet.h"

#include <algorithm>
#include <array>
#include <bit>

#include "input/SidedModifier.h"

namespace nimbrel::config {

namespace {

using input::Mods;
using input::SidedModifier;

struct ModifierBits {
  std::string_view name;
  Mods::Bit bit;
  Mods::Bit side;
};

// The modifier bits fit in eight bits, which lets the summaries be std::uint8_t; the side bits
// need the wider type.
constexpr std::uint8_t modifier_mask = Mods::shift | Mods::ctrl | Mods::alt | Mods::super;
constexpr std::uint16_t side_mask = Mods::shift_side | Mods::ctrl_side | Mods::alt_side | Mods::super_side;

// In the order a side is written: the first modifier it holds names it.
constexpr std::array<ModifierBits, 4> modifier_bits = {{
    {"shift", Mods::shift, Mods::shift_side},
    {"ctrl", Mods::ctrl, Mods::ctrl_side},
    {"alt", Mods::alt, Mods::alt_side},
    {"super", Mods::super, Mods::super_side},
}};

// The modifier's number is the index into modifier_bits, so the table must keep the order of
// SidedModifier::Modifier. A left key has no side bit: left ctrl is the ctrl bit alone, right ctrl
// is ctrl with ctrl_side.
Mods key(SidedModifier::Modifier modifier, Mods::Side side) {
  const ModifierBits& bits = modifier_bits[std::size_t(modifier)];
  Mods mods;
  mods.set(bits.bit);
  if (side == Mods::Side::right) mods.set(bits.side);
  return mods;
}

Result<SidedModifier> readModifier(std::string_view text) {
  const Result<SidedModifier> modifier = SidedModifier::parse(text);
  // Whatever error the modifier parser gives, callers see InvalidValue.
  if (!modifier) return fail(Error::InvalidValue);
  return *modifier;
}

Result<void> writeKey(input::Writer& out, Mods mods) {
  const auto* held = std::ranges::find_if(modifier_bits, [mods](const ModifierBits& bits) { return mods.has(bits.bit); });
  // Mods without any of the four modifiers write nothing.
  if (held == modifier_bits.end()) return {};
  TRY(out.write(mods.has(held->side) ? "right_" : "left_"));
  return out.write(held->name);
}

}  // namespace

Result<void> KeyRemapSet::Mapping::format(input::Writer& out) const noexcept {
  TRY(writeKey(out, source));
  TRY(out.write("="));
  return writeKey(out, target);
}

void KeyRemapSet::clear() noexcept {
  mappings_.clear();
  mapped_ = left_mapped_ = right_mapped_ = 0;
}

// A known source gets its new target in place, so its position stays that of its first mapping.
// The append comes before the summaries are touched, so a failed one changes nothing.
Result<void> KeyRemapSet::map(Arena& arena, Mods source, Mods target) noexcept {
  const auto known = std::ranges::find(mappings_, source, &Mapping::source);
  if (known != mappings_.end()) {
    known->target = target;
  } else {
    TRY(mappings_.append(arena, {source, target}));
  }
  const std::uint8_t modifier = source.bits & modifier_mask;
  // Bits are only added here. That is enough, because single mappings are never removed; clear
  // drops them all and resets the summaries with them.
  mapped_ |= modifier;
  (source.bits & side_mask ? right_mapped_ : left_mapped_) |= modifier;
  return {};
}

Result<void> KeyRemapSet::parse(Arena& arena, std::optional<std::string_view> text) noexcept {
  if (!text || text->empty()) {
    clear();
    return {};
  }
  const std::size_t equals = text->find('=');
  if (equals == std::string_view::npos) return fail(Error::InvalidValue);
  // Both modifiers are read before anything is stored, so a bad one on either side leaves the set
  // as it was.
  const SidedModifier target = TRY(readModifier(text->substr(equals + 1)));
  const SidedModifier source = TRY(readModifier(text->substr(0, equals)));
  const Mods to = key(target.mod, target.side.value_or(Mods::Side::left));

  const std::array<Mods, 1> sided = {key(source.mod, source.side.value_or(Mods::Side::left))};
  const std::array<Mods, 2> both = {key(source.mod, Mods::Side::left), key(source.mod, Mods::Side::right)};
  // Without a side the entry covers two sources: "ctrl=super" maps left ctrl and then right ctrl,
  // both to left super.
  const std::span<const Mods> sources = source.side ? std::span<const Mods>(sided) : std::span<const Mods>(both);
  // Room for every new source first, so that a mapping is never half made.
  const auto fresh = std::ranges::count_if(sources, [this](Mods from) {
    return std::ranges::find(mappings_, from, &Mapping::source) == mappings_.end();
  });
  // With left_ctrl already mapped, "ctrl=super" has one fresh source, so a list of one reserves
  // room for two. The appends in the loop below then fit in what is reserved.
  TRY(mappings_.reserve(arena, mappings_.size() + std::size_t(fresh)));
  for (const Mods from : sources) TRY(map(arena, from, to));
  return {};
}

void KeyRemapSet::putRightSideFirst() noexcept {
  const std::span<Mapping> mappings = mappings_.items();
  for (std::size_t i = 1; i < mappings.size(); ++i) {
    // The rotation moves entry i to the front and shifts those before it back by one, leaving
    // later indices valid. Left ctrl, right alt, left shift, right super becomes right super,
    // right alt, left ctrl, left shift.
    if (mappings[i].source.bits & side_mask) std::rotate(mappings.begin(), mappings.begin() + i, mappings.begin() + i + 1);
  }
}

// Equal sizes plus every mapping of a found in b is enough, because no set holds the same source
// twice.
bool operator==(const KeyRemapSet& a, const KeyRemapSet& b) noexcept {
  return a.mappings_.size() == b.mappings_.size() &&
         std::ranges::all_of(a.mappings_, [&b](const KeyRemapSet::Mapping& mapping) {
           return std::ranges::find(b.mappings_, mapping) != b.mappings_.end();
         });
}

}  // namespace nimbrel::config
