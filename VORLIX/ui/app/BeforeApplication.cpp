/*
 * Runs a fixed table of steps over one EarlyStart and returns what they filled in; the table's
 * order is the order of execution, and a step may leave the struct untouched.
 */
#include "ui/app/BeforeApplication.h"

#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceRendering.h"

namespace vorlix::ui {
namespace {

void takeTestControlPath(EarlyStart& start) { start.test_control = TestControl::takePathFromEnvironment(); }

void prepareSurfaceRendering(EarlyStart&) { SurfaceRendering::prepare(); }

constexpr void (*steps[])(EarlyStart&) = {
    takeTestControlPath,
    prepareSurfaceRendering,
};

}  // namespace

EarlyStart runStepsBeforeApplication() {
  EarlyStart start;
  for (const auto step : steps) step(start);
  return start;
}

}  // namespace vorlix::ui
