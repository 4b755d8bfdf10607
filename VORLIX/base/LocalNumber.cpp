/*
 * Formats a number through ICU in the user's LC_NUMERIC locale and converts the UTF-16 result to
 * UTF-8, with fmt's plain digits when ICU reports a failure.
 */
#include "base/LocalNumber.h"

#include <array>
#include <fmt/core.h>
#include <memory>

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include "base/UserLocale.h"

namespace vorlix {

std::string localNumber(double value, int decimals) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale = userLocale("LC_NUMERIC");
  const std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status), unum_close);
  if (U_FAILURE(status)) return fmt::format("{:.{}f}", value, decimals);
  unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, decimals);
  unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, decimals);
  // ICU rounds half to even by default, which would make 2.5 a 2 at zero decimals; half up makes
  // it 3.
  unum_setAttribute(format.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFUP);
  std::array<UChar, 64> wide{};
  const int32_t length = unum_formatDouble(format.get(), value, wide.data(), wide.size(), nullptr, &status);
  std::array<char, 256> narrow{};
  int32_t written = 0;
  u_strToUTF8(narrow.data(), narrow.size(), &written, wide.data(), length, &status);
  // One check covers both calls, since ICU functions do nothing once `status` holds a failure. A
  // number longer than the 64 units of `wide` ends here too.
  if (U_FAILURE(status)) return fmt::format("{:.{}f}", value, decimals);
  return std::string(narrow.data(), static_cast<std::size_t>(written));
}

}  // namespace vorlix
