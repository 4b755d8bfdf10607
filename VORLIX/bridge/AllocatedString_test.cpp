/*
 * Checks the owning string against a real one, the terminal name of a running pane, through a move
 * construction and a move assignment. The expected name comes from the child process, not from the
 * core.
 */
#include "bridge/AllocatedString.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

TEST(AllocatedString, HoldsTheCoresTtyNameAndAMoveHandsItOverToBeFreedOnce) {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  SurfaceConfiguration configuration;
  configuration.command = "sleep 1000";
  configuration.workingDirectory = folder.path().string();
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app, configuration);
  const nimbrel_surface_t surface = pane->surface();
  ASSERT_NE(surface, nullptr);
  pid_t child = 0;
  // The child starts some time after the pane: up to 500 tries 10 ms apart, about five seconds,
  // before the test gives up.
  for (int i = 0; i < 500 && child == 0; ++i, std::this_thread::sleep_for(10ms)) {
    child = static_cast<pid_t>(nimbrel_surface_foreground_pid(surface));
  }
  ASSERT_GT(child, 0);

  AllocatedString first(nimbrel_surface_tty_name(surface));
  AllocatedString second(std::move(first));
  // The child's standard input is the pane's terminal.
  const std::filesystem::path terminal = std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/fd/0");
  EXPECT_EQ(second.string(), terminal.string());
  EXPECT_EQ(first.string(), "");
  EXPECT_EQ(first.cString().ptr, nullptr);

  // The target owns a string of its own, so the assignment has one to free as well as one to take
  // over.
  AllocatedString third(nimbrel_surface_tty_name(surface));
  third = std::move(second);
  EXPECT_EQ(third.string(), terminal.string());

  // The pane goes first, so that work its end posts still runs while the queue and the app exist.
  pane.reset();
  queue.runUntilIdle();
}

}  // namespace
}  // namespace vorlix
