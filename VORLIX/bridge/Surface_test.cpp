#include "bridge/Surface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using testing::viewportText;

// Runs the main queue until the viewport holds `wanted`, for a few seconds at most.
bool waitForText(ManualMainQueue& queue, nimbrel_surface_t surface, std::string_view wanted) {
  return queue.runUntil([&] { return viewportText(surface).find(wanted) != std::string::npos; });
}

class SurfaceThroughCore : public ::testing::Test {
 protected:
  // A test's panes free their surfaces through the main queue, before the
  // app goes.
  void TearDown() override { queue.runUntilIdle(); }

  std::shared_ptr<SurfaceViewModel> paneRunning(std::string command) {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    configuration.workingDirectory = folder.path().string();
    std::shared_ptr<SurfaceViewModel> model = SurfaceViewModel::create(*app, configuration);
    EXPECT_NE(model->surface(), nullptr);
    return model;
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
};

TEST_F(SurfaceThroughCore, SendTextPassesTheUtf8BytesAndNothingForEmptyText) {
  const std::shared_ptr<SurfaceViewModel> pane = paneRunning("od -An -tx1");
  Surface& surface = *pane->surfaceModel;

  surface.sendText("");
  surface.sendText("é");
  surface.sendText("\n");
  // End of input, so that od prints what it read.
  const char end_of_file = 0x04;
  ASSERT_TRUE(nimbrel_surface_write_raw(surface.surface(), &end_of_file, 1));

  // With the empty text passed with its NUL, od would show a 00 first.
  EXPECT_TRUE(waitForText(queue, surface.surface(), " c3 a9 0a")) << viewportText(surface.surface());
}

TEST_F(SurfaceThroughCore, TheLastReferenceDroppedOnAnotherThreadFreesTheSurfaceOnTheMainQueueAfterwards) {
  std::shared_ptr<SurfaceViewModel> pane = paneRunning("sleep 1000");
  std::shared_ptr<Surface> surface = pane->surfaceModel;
  pid_t child = 0;
  for (int i = 0; i < 500 && child == 0; ++i, std::this_thread::sleep_for(10ms)) {
    child = static_cast<pid_t>(nimbrel_surface_foreground_pid(surface->surface()));
  }
  ASSERT_GT(child, 0);
  pane.reset();

  std::thread([held = std::move(surface)]() mutable { held.reset(); }).join();
  EXPECT_EQ(::kill(child, 0), 0) << "freed before the main queue ran";

  queue.runUntilIdle();
  EXPECT_NE(::kill(child, 0), 0) << "the child of the freed surface still runs";
}

}  // namespace
}  // namespace vorlix
