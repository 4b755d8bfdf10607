#include "bridge/SurfaceViewModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/AppCallbacks.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::ScriptedInteraction;
using testing::TemporaryFolder;

// Another holder (a tool) may keep the surface after its pane went: the
// core's requests for it must not reach the gone model.
TEST(SurfaceViewModel, ACloseRequestForASurfaceWhosePaneWentReachesNoModel) {
  ManualMainQueue queue;
  TemporaryFolder folder;
  ScriptedInteraction interaction;
  Interaction::install(interaction);
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  const nimbrel_runtime_config_s runtime = runtimeConfig(app.get());
  SurfaceConfiguration configuration;
  configuration.command = "sleep 1000";

  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app, configuration);
  ASSERT_NE(pane->surface(), nullptr);
  void* const userdata = nimbrel_surface_userdata(pane->surface());
  int closes = 0;
  const Connection counted = pane->closeWindow.connect([&closes] { ++closes; });
  EXPECT_EQ(SurfaceViewModel::fromUserdata(userdata), pane.get());
  interaction.answerConfirm(0);
  runtime.close_surface_cb(userdata, true);
  queue.runUntilIdle();
  ASSERT_EQ(interaction.asked().size(), 1u);
  EXPECT_EQ(interaction.asked()[0].message, "Close Terminal?");
  EXPECT_EQ(closes, 1);

  std::shared_ptr<Surface> kept = pane->surfaceModel;
  pane.reset();
  EXPECT_EQ(SurfaceViewModel::fromUserdata(userdata), nullptr);
  runtime.close_surface_cb(userdata, true);
  queue.runUntilIdle();
  EXPECT_EQ(interaction.asked().size(), 1u);
  // Freed through the queue before the app goes.
  kept.reset();
  queue.runUntilIdle();
}

}  // namespace
}  // namespace vorlix
