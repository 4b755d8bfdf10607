/*
 * Exercises the app's quit question and its configuration update when memory runs out. Both run
 * against a real app object: the first with surfaces given their own arguments, the second with an
 * allocator that can be switched to fail and a runtime that records the actions raised.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

TEST(AppConfig, QuittingNeedsConfirmationWhenAnySurfaceDoes) {
  const struct {
    const char* reason;
    std::vector<std::vector<std::string_view>> surfaces;
    bool needed;
  } cases[] = {
      {"no surface", {}, false},
      {"one that never asks", {{"--confirm-close-surface=false"}}, false},
      {"one that always asks", {{"--confirm-close-surface=always"}}, true},
      {"the second asks", {{"--confirm-close-surface=false"}, {"--confirm-close-surface=always"}}, true},
  };
  for (const auto& c : cases) {
    // A fresh app for each case, declared before its surfaces so that they are destroyed first.
    TestApp app;
    std::vector<std::unique_ptr<TestSurface>> surfaces;
    for (const auto& args : c.surfaces) surfaces.push_back(std::make_unique<TestSurface>(app, 10, 3, args));
    EXPECT_EQ(app.app->needsConfirmQuit(), c.needed) << c.reason;
  }
}

TEST(AppConfig, AFailedCloneKeepsTheAppsConfigurationAndStillSendsTheChange) {
  nimbrel::testing::SwitchedAllocator allocator;
  nimbrel::testing::FakeRuntime runtime;
  EmbeddedApp::Ptr app = *EmbeddedApp::create(allocator, runtime.options,
                                              nimbrel::testing::configFromArgs({"--font-size=11"}));
  const std::unique_ptr<config::Config> next = nimbrel::testing::configFromArgs({"--font-size=21"});
  nimbrel::testing::LogCapture captured;
  // Failing only around the update, so creating the app beforehand and tearing it down afterwards
  // can still allocate.
  allocator.failing = true;
  app->updateConfig(*next);
  allocator.failing = false;
  // Still 11 and not 21: the update did not replace the app's copy.
  EXPECT_EQ(app->config->font_size, 11.0f);
  EXPECT_THAT(captured.lines(),
              ::testing::Contains("error(embedded_window): error updating app config err=error.OutOfMemory"));
  EXPECT_EQ(runtime.actionsTagged(NIMBREL_ACTION_CONFIG_CHANGE).size(), 1u);
}

}  // namespace
}  // namespace nimbrel::surface
