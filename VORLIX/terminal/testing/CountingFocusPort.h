#pragma once

// A pane widget of tests, in a window, that counts the times it was focused
// and gave the focus up.

#include "bridge/FocusHandOver.h"

namespace vorlix::testing {

class CountingFocusPort final : public FocusPort {
 public:
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override { ++focused; }
  void resignFirstResponder() override { ++resigned; }

  int focused = 0;
  int resigned = 0;
};

}  // namespace vorlix::testing
