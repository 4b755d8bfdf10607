#pragma once

// A pane's pointer input that reaches no core: each call is kept as one
// line ("button press left 0", "position -1 -1 0", "scroll 3 -6 1",
// "pressure 0 0").

#include <string>
#include <vector>

#include "bridge/PointerInput.h"

namespace vorlix::testing {

class RecordedPointer final : public PointerInput {
 public:
  explicit RecordedPointer(std::vector<std::string>& sent) : sent_(sent) {}

  bool button(Input::MouseState state, Input::MouseButton button, Input::Mods mods) override;
  void position(double x, double y, Input::Mods mods) override;
  void scroll(double dx, double dy, std::int32_t mods) override;
  void pressure(std::int32_t stage, double pressure) override;

 private:
  std::vector<std::string>& sent_;
};

}  // namespace vorlix::testing
