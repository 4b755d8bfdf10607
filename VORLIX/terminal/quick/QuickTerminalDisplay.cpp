#include "terminal/quick/QuickTerminalDisplay.h"

namespace vorlix {
namespace {

// The namespace of every display key; changing it forgets every saved frame.
const UUID& displayNamespace() {
  static const UUID space = *UUID::fromString("1DD0904D-1AAE-411D-91BE-C8F559236623");
  return space;
}

}  // namespace

std::optional<UUID> displayKey(const QuickTerminalDisplay& display) {
  if (display.name.empty()) return std::nullopt;
  // A NUL cannot occur in either text, so no two pairs join alike.
  std::string name = display.name;
  name += '\0';
  name += display.serialNumber;
  return nameBasedUUID(displayNamespace(), name);
}

}  // namespace vorlix
