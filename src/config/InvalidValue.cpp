/*
 * Writes the message in three pieces, stopping at the first write that fails.
 */
#include "config/InvalidValue.h"

namespace nimbrel::cli {

Result<void> writeInvalidValue(input::Writer& out, std::optional<std::string_view> value) noexcept {
  TRY(out.write("invalid value \""));
  TRY(out.write(value.value_or("null")));
  return out.write("\"");
}

}  // namespace nimbrel::cli
