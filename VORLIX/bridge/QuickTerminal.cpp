/*
 * Converts the core's tagged quick terminal size into optional variants, each part by itself, so
 * one may be absent while the other is set.
 */
#include "bridge/QuickTerminal.h"

namespace vorlix {

namespace {

std::optional<QuickTerminalSize::Size> sizePart(const nimbrel_quick_terminal_size_s& part) {
  // The tag decides which member of `value` is read.
  switch (part.tag) {
    case NIMBREL_QUICK_TERMINAL_SIZE_PERCENTAGE:
      return QuickTerminalSize::Percentage{part.value.percentage};
    case NIMBREL_QUICK_TERMINAL_SIZE_PIXELS:
      return QuickTerminalSize::Pixels{part.value.pixels};
    default:
      return std::nullopt;
  }
}

}  // namespace

QuickTerminalSize QuickTerminalSize::fromConfig(const nimbrel_config_quick_terminal_size_s& size) {
  return {sizePart(size.primary), sizePart(size.secondary)};
}

}  // namespace vorlix
