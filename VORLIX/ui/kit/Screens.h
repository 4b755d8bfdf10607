#pragma once

// What the application knows of a screen: the identifier the core is given
// for it and whether a desktop panel takes room on it, where the Dock
// would. Linux has no Dock to ask where it sits.

#include <cstdint>
#include <optional>

#include <QtCore/QRect>

class QScreen;

namespace vorlix::ui {

// The display identifier of `screen`: the same for the same monitor from
// run to run; nothing without a screen.
std::optional<std::uint32_t> displayID(const QScreen* screen);

// Whether panels reserve room on a screen of that geometry and available
// geometry: at its left or right, or more than 5 points at its top or
// bottom.
bool hasDock(const QRect& geometry, const QRect& availableGeometry);
// The same for `screen`; false without one.
bool hasDock(const QScreen* screen);

struct Dock {
  enum class Orientation { top, bottom, left, right };
  // Where the Dock sits: never known here.
  static std::optional<Orientation> orientation() { return std::nullopt; }
};

}  // namespace vorlix::ui
