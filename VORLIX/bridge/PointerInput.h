#pragma once

// Where a pane's pointer input goes: the pane's core surface, or in tests a
// recorder of what would reach it.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <memory>

#include "bridge/Input.h"

namespace vorlix {

class PointerInput {
 public:
  virtual ~PointerInput() = default;

  // True when the core used the press or release.
  virtual bool button(Input::MouseState state, Input::MouseButton button, Input::Mods mods) = 0;
  virtual void position(double x, double y, Input::Mods mods) = 0;
  // `mods`: bit 0 precise deltas, the momentum above it.
  virtual void scroll(double dx, double dy, std::int32_t mods) = 0;
  virtual void pressure(std::int32_t stage, double pressure) = 0;

  // The pointer input of `surface`, which must outlive it.
  static std::unique_ptr<PointerInput> of(nimbrel_surface_t surface);
};

}  // namespace vorlix
