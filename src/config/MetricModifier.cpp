/*
 * Converts a font metric change between its text and a variant holding a factor or a pixel count.
 * A trailing "%" alone selects the percentage form, and writing reverses the same arithmetic, so
 * "-150%", read as factor 0, is written back as "-100%".
 */
#include "config/MetricModifier.h"

#include "base/NumberText.h"

namespace nimbrel::config {

Result<MetricModifier> MetricModifier::parse(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  if (text->empty()) return fail(Error::InvalidFormat);
  // Replaces the number parsers' own errors, so "2147483648" reports InvalidFormat and not an
  // overflow.
  const auto invalidFormat = [](Error) { return Error::InvalidFormat; };
  if (text->ends_with('%')) {
    const double percent = TRY_MAP(input::parseFloat<double>(text->substr(0, text->size() - 1)), invalidFormat);
    // Without the clamp "-150%" would give the factor -0.5 and turn the metric negative.
    return MetricModifier{Percent{percent <= -100 ? 0.0 : 1 + percent / 100}};
  }
  return MetricModifier{Absolute{TRY_MAP(input::parseInteger<std::int32_t>(*text), invalidFormat)}};
}

Result<void> MetricModifier::format(input::Writer& out) const noexcept {
  if (const auto* absolute = std::get_if<Absolute>(&value)) return input::writeDecimal(out, absolute->pixels);
  TRY(input::writeShortestFloat(out, (std::get<Percent>(value).factor - 1) * 100));
  return out.write("%");
}

}  // namespace nimbrel::config
