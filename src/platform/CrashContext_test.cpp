/*
 * Checks that a scope's surface is seen on its own thread only, and only until the scope ends.
 */
#include "platform/CrashContext.h"

#include <gtest/gtest.h>

#include <thread>

namespace nimbrel::platform {
namespace {

TEST(CrashContext, NamesTheSurfaceOnlyOnItsThreadAndOnlyWithinTheScope) {
  const int surface = 0;
  EXPECT_EQ(crashContext().surface, nullptr);
  {
    const CrashContextScope scope(&surface);
    EXPECT_EQ(crashContext().surface, &surface);
    // Starts out as the surface, so null afterwards shows that the other thread really read its
    // own context.
    const void* seen_elsewhere = &surface;
    std::thread([&] { seen_elsewhere = crashContext().surface; }).join();
    EXPECT_EQ(seen_elsewhere, nullptr);
  }
  EXPECT_EQ(crashContext().surface, nullptr);
}

}  // namespace
}  // namespace nimbrel::platform
