#pragma once

// An application whose activity the test switches. While it lives it is the
// installed service (the one before it comes back when it goes).

#include "platform/ApplicationActivity.h"

namespace vorlix::testing {

class FakeApplicationActivity final : public ApplicationActivity {
 public:
  explicit FakeApplicationActivity(bool active = false)
      : ApplicationActivity(active), previous_(ApplicationActivity::installed()) {
    ApplicationActivity::install(this);
  }
  ~FakeApplicationActivity() override { ApplicationActivity::install(previous_); }

  using ApplicationActivity::setActive;

 private:
  ApplicationActivity* previous_;
};

}  // namespace vorlix::testing
