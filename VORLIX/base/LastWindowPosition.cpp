/*
 * Stores a window frame as four numbers in the defaults and works out from them the frame for a
 * new window. restore does the calculation without touching the defaults; numbersOf vets the
 * stored value for it and for storesSize.
 */
#include "base/LastWindowPosition.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorlix {

namespace {

// The numbers of an array of numbers only; nothing for anything else.
std::optional<std::vector<double>> numbersOf(const std::optional<DefaultsValue>& stored) {
  const DefaultsValue::Array* array = stored ? stored->get<DefaultsValue::Array>() : nullptr;
  if (array == nullptr) return std::nullopt;
  std::vector<double> numbers;
  for (const DefaultsValue& element : *array) {
    if (const double* real = element.get<double>()) {
      numbers.push_back(*real);
    } else if (const std::int64_t* integer = element.get<std::int64_t>()) {
      numbers.push_back(static_cast<double>(*integer));
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

}  // namespace

const LastWindowPosition& LastWindowPosition::shared() {
  // Allocated once and not deleted, so the reference stays valid even during static destruction at
  // exit.
  static const LastWindowPosition* const position = new LastWindowPosition("NSWindowLastPosition");
  return *position;
}

std::optional<Rect> LastWindowPosition::restore(const std::optional<DefaultsValue>& stored, const Rect& frame,
                                                const std::optional<Rect>& visibleFrame, RestoreFlags flags) {
  if (!flags.position && !flags.size) return std::nullopt;
  const std::optional<std::vector<double>> numbers = numbersOf(stored);
  if (!numbers || numbers->size() < 2 || !visibleFrame) return std::nullopt;
  const Rect& screen = *visibleFrame;
  Rect restored = frame;
  // The size is settled before the origin, because the clamping below depends on the final width
  // and height. With just two numbers stored, the current size stays.
  if (flags.size && numbers->size() >= 4) {
    restored.size = {std::min((*numbers)[2], screen.size.width), std::min((*numbers)[3], screen.size.height)};
  }
  if (flags.position) {
    restored.origin = {(*numbers)[0], (*numbers)[1]};
    if (!screen.contains(restored)) {
      // On a visible frame spanning x 0 to 1920 and y 32 to 1080, an 800 by 600 window at (1500,
      // 900) moves to (1120, 480). The outer max makes the left and top edges win when the window
      // is larger than the screen.
      restored.origin = {std::max(screen.minX(), std::min(restored.minX(), screen.maxX() - restored.size.width)),
                         std::max(screen.minY(), std::min(restored.minY(), screen.maxY() - restored.size.height))};
    }
  }
  return restored;
}

bool LastWindowPosition::storesSize(const Defaults& defaults) const {
  const std::optional<std::vector<double>> numbers = numbersOf(defaults.object(positionKey_));
  return numbers && numbers->size() >= 4;
}

void LastWindowPosition::save(Defaults& defaults, const Rect& frame) const {
  defaults.set(positionKey_, DefaultsValue::Array{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
}

}  // namespace vorlix
