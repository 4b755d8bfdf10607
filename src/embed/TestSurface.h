#pragma once

// For tests: headless surfaces made through the interface, on machines that
// can draw them.

#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include "embed/TestApp.h"

namespace nimbrel::testing {

// A headless surface whose child, cat, prints back each line it reads,
// after the terminal echoed it; skipped where none can be drawn.
class CatSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    if (gpuMissing()) GTEST_SKIP() << "no usable EGL device";
    const nimbrel_surface_config_s options = headless("direct:/bin/cat");
    surface = nimbrel_surface_new(app.app, &options);
    ASSERT_NE(surface, nullptr);
  }
  void TearDown() override { nimbrel_surface_free(surface); }

  InterfaceApp app;
  nimbrel_surface_t surface = nullptr;
};

}  // namespace nimbrel::testing
