/*
 * Reads one or two sizes from text and writes them back. Parsing cuts the text at the first comma
 * and gives each part to one reader, which picks percentage or pixels by the unit at the end.
 * Formatting writes the same units, so its text can be parsed again.
 */
#include "config/QuickTerminalSize.h"

#include "base/Blanks.h"
#include "base/NumberText.h"

namespace nimbrel::config {

namespace {

constexpr auto invalidValue = [](Error) { return Error::InvalidValue; };

Result<QuickTerminalSize::Size> readSize(std::string_view text) {
  text = trimBlanks(text);
  if (text.empty()) return fail(Error::ValueRequired);
  if (text.ends_with("px")) {
    text.remove_suffix(2);
    return QuickTerminalSize::Pixels{TRY_MAP(input::parseInteger<std::uint32_t>(text), invalidValue)};
  }
  // Blanks are trimmed only around the whole size: " 12.5% " gives 12.5, but "50 %" leaves "50 "
  // for the number reader.
  if (!text.ends_with('%')) return fail(Error::MissingUnit);
  text.remove_suffix(1);
  const float amount = TRY_MAP(input::parseFloat<float>(text), invalidValue);
  if (amount < 0) return fail(Error::InvalidValue);
  return QuickTerminalSize::Percentage{amount};
}

Result<void> writeSize(input::Writer& out, const QuickTerminalSize::Size& size) {
  if (const auto* percentage = std::get_if<QuickTerminalSize::Percentage>(&size)) {
    TRY(input::writeShortestFloat(out, percentage->amount));
    return out.write("%");
  }
  TRY(input::writeDecimal(out, std::get<QuickTerminalSize::Pixels>(size).amount));
  return out.write("px");
}

}  // namespace

Result<void> QuickTerminalSize::parse(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  const std::size_t comma = text->find(',');
  // Without a comma the position is npos, and substr then takes the whole text.
  primary = TRY(readSize(text->substr(0, comma)));
  if (comma == std::string_view::npos) {
    secondary.reset();
    return {};
  }
  const std::string_view rest = text->substr(comma + 1);
  const std::size_t second_comma = rest.find(',');
  secondary = TRY(readSize(rest.substr(0, second_comma)));
  // Checked after the second size is stored, so "1px,2px," fails and still leaves both sizes set.
  if (second_comma != std::string_view::npos) return fail(Error::TooManyArguments);
  return {};
}

Result<void> QuickTerminalSize::format(input::Writer& out) const noexcept {
  if (!primary) return {};
  TRY(writeSize(out, *primary));
  if (!secondary) return {};
  TRY(out.write(","));
  return writeSize(out, *secondary);
}

}  // namespace nimbrel::config
