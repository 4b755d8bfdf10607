#include <gtest/gtest.h>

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
    TestApp app;
    std::vector<std::unique_ptr<TestSurface>> surfaces;
    for (const auto& args : c.surfaces) surfaces.push_back(std::make_unique<TestSurface>(app, 10, 3, args));
    EXPECT_EQ(app.app->needsConfirmQuit(), c.needed) << c.reason;
  }
}

}  // namespace
}  // namespace nimbrel::surface
