/*
 * Converts between a "tag=number" text and an axis id with its value. The text is checked
 * completely before the list is touched, so a malformed setting adds nothing.
 */
#include "config/FontVariation.h"

#include <array>

#include "base/Blanks.h"
#include "base/NumberText.h"

namespace nimbrel::config {

Result<void> FontVariation::parse(ArenaArray<FontVariation>& list, Arena& arena,
                                  std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  // The first "=" splits the text, so "XTRA=1=2" leaves "1=2" as the number and fails there.
  const std::size_t equals = text->find('=');
  if (equals == std::string_view::npos) return fail(Error::InvalidValue);
  const std::string_view tag = trimBlanks(text->substr(0, equals));
  if (tag.size() != 4) return fail(Error::InvalidValue);
  const Result<double> value = input::parseFloat<double>(trimBlanks(text->substr(equals + 1)));
  if (!value) return fail(Error::InvalidValue);

  FontVariation variation{.value = *value};
  // Each step moves the earlier bytes up by eight bits: 'w' gives 0x77, then 'g' gives 0x7767. The
  // cast keeps a byte above 0x7F from turning negative and setting the higher bits.
  for (const char byte : tag) variation.id = variation.id << 8 | static_cast<unsigned char>(byte);
  return list.append(arena, variation);
}

Result<void> FontVariation::format(input::Writer& out) const noexcept {
  std::array<char, 4> tag;
  for (std::size_t i = 0; i < tag.size(); ++i) tag[i] = char(id >> (24 - 8 * i));
  TRY(out.write({tag.data(), tag.size()}));
  TRY(out.write("="));
  return input::writeShortestFloat(out, value);
}

}  // namespace nimbrel::config
