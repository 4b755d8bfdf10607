/*
 * Reads a padding from one number or two separated by a comma, and writes it back with the second
 * number left out when it repeats the first. Both sides are read before the object is assigned, so
 * an error in either returns early with the old values intact.
 */
#include "config/WindowPadding.h"

#include "base/Blanks.h"
#include "base/NumberText.h"

namespace nimbrel::config {

namespace {

Result<std::uint32_t> readSide(std::string_view text) {
  const Result<std::uint32_t> side = input::parseInteger<std::uint32_t>(trimBlanks(text));
  if (!side) return fail(Error::InvalidValue);
  return *side;
}

}  // namespace

Result<void> WindowPadding::parse(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  const std::size_t comma = text->find(',');
  const std::uint32_t read_first = TRY(readSide(text->substr(0, comma)));
  // Only the first comma splits: "4,8,9" leaves "8,9" for this side, which is not a number.
  const std::uint32_t read_second = comma == std::string_view::npos ? read_first : TRY(readSide(text->substr(comma + 1)));
  *this = {read_first, read_second};
  return {};
}

Result<void> WindowPadding::format(input::Writer& out) const noexcept {
  TRY(input::writeDecimal(out, first));
  if (second == first) return {};
  TRY(out.write(","));
  return input::writeDecimal(out, second);
}

}  // namespace nimbrel::config
