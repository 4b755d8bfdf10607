/*
 * Writes the list of accepted names piece by piece; an empty list leaves just the introduction.
 */
#include "config/ValidValues.h"

namespace nimbrel::config {

Result<void> writeValidValues(std::span<const std::string_view> names, input::Writer& out) noexcept {
  TRY(out.write(", valid values are: "));
  // Empty for the first name, so commas fall only between names.
  std::string_view separator;
  for (const std::string_view name : names) {
    TRY(out.write(separator));
    TRY(out.write(name));
    separator = ", ";
  }
  return {};
}

}  // namespace nimbrel::config
