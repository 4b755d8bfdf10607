#pragma once

// A pane widget of tests, in a window, that counts the times it was focused.

#include "bridge/FocusHandOver.h"

namespace vorlix::testing {

class CountingFocusPort final : public FocusPort {
 public:
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override { ++focused; }
  void resignFirstResponder() override {}

  int focused = 0;
};

}  // namespace vorlix::testing
