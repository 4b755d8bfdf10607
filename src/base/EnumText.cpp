/*
 * Writes an EnumText to the output of a fmt call, taking an empty name as the sign to print the
 * number.
 */
#include "base/EnumText.h"

#include <fmt/format.h>

fmt::format_context::iterator fmt::formatter<nimbrel::EnumText>::format(nimbrel::EnumText value,
                                                                       fmt::format_context& context) const {
  if (value.name.empty()) return fmt::format_to(context.out(), "@enumFromInt({})", value.value);
  return fmt::format_to(context.out(), ".{}", value.name);
}
