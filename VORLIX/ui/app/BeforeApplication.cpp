#include "ui/app/BeforeApplication.h"

#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

void takeTestControlPath(EarlyStart& start) { start.test_control = TestControl::takePathFromEnvironment(); }

constexpr void (*steps[])(EarlyStart&) = {
    takeTestControlPath,
};

}  // namespace

EarlyStart runStepsBeforeApplication() {
  EarlyStart start;
  for (const auto step : steps) step(start);
  return start;
}

}  // namespace vorlix::ui
