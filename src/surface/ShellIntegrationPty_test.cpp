#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "support/TemporaryDirectory.h"
#include "surface/TestPtySurface.h"
#include "termio/TestResources.h"

namespace nimbrel::surface {
namespace {

using termio::testing::eventually;

// A real bash on the surface's pseudo-terminal, started with the shell
// integration of the build tree and an empty home: the marks it writes
// around each command reach the surface, which reports the command's end
// with the command's exit status.
TEST(ShellIntegrationPtyTest, AFailedCommandInBashFinishesWithItsExitCode) {
  const nimbrel::testing::TemporaryDirectory home;
  testing::PtySurface pty({.args = {"bash"},
                           .working_directory = home.path().string(),
                           .env = {{"HOME", home.path().string()}},
                           .resources_dir = termio::testing::builtResourcesDir()},
                          {.screen_width = 800, .screen_height = 480, .cell_width = 10, .cell_height = 20});
  ASSERT_TRUE(pty.start());
  const std::string_view typed = "false\r";
  const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()};
  pty.surface.io_mailbox.send(*termio::IoMessage::writeReq(heapAllocator(), bytes), nullptr);
  pty.surface.io_mailbox.notify();

  std::vector<nimbrel::testing::RecordedAction> finished;
  EXPECT_TRUE(eventually([&] {
    pty.surface.app.tick();
    finished = pty.s.runtime.actionsTagged(NIMBREL_ACTION_COMMAND_FINISHED);
    return !finished.empty();
  }, std::chrono::seconds(20)));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].action.action.command_finished.exit_code, 1);
}

}  // namespace
}  // namespace nimbrel::surface
