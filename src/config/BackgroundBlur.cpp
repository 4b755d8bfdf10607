/*
 * Converts the blur setting between its text and a kind with an optional radius, trying the words
 * before the number on reading.
 */
#include "config/BackgroundBlur.h"

#include "base/BooleanWords.h"
#include "base/NumberText.h"

namespace nimbrel::config {

Result<BackgroundBlur> BackgroundBlur::parse(std::optional<std::string_view> text) noexcept {
  if (!text) return BackgroundBlur{Kind::true_};
  // Must come before the integer: "1" is true and "0" is false, not a radius.
  if (const Result<bool> on = parseBooleanWord(*text)) return BackgroundBlur{*on ? Kind::true_ : Kind::false_};
  if (text == "macos-glass-regular") return BackgroundBlur{Kind::macos_glass_regular};
  if (text == "macos-glass-clear") return BackgroundBlur{Kind::macos_glass_clear};
  const auto invalidValue = [](Error) { return Error::InvalidValue; };
  // Whatever the integer parser objects to, such as 300 exceeding eight bits, is reported as
  // InvalidValue.
  return BackgroundBlur{Kind::radius,
                        TRY_MAP(input::parseInteger<std::uint8_t>(*text, {.base_prefixes = true}), invalidValue)};
}

Result<void> BackgroundBlur::format(input::Writer& out) const noexcept {
  switch (kind) {
    case Kind::false_:
      return out.write("false");
    case Kind::true_:
      return out.write("true");
    case Kind::macos_glass_regular:
      return out.write("macos-glass-regular");
    case Kind::macos_glass_clear:
      return out.write("macos-glass-clear");
    case Kind::radius:
      // Writes only the extra zero; the decimal follows it, so radius 1 comes out as "01".
      if (radius <= 1) TRY(out.write("0"));
      return input::writeDecimal(out, radius);
  }
  return {};
}

}  // namespace nimbrel::config
