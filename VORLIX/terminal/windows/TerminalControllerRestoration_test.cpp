#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/WindowRestoration.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalStateEncoder.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::TerminalWindows;

// Saves each window's pane count as its state.
class PaneCountEncoder final : public TerminalStateEncoder {
 public:
  PaneCountEncoder() { install(this); }
  ~PaneCountEncoder() override { install(nullptr); }

  nlohmann::json encode(const TerminalController& controller) const override {
    const SurfaceTree& tree = controller.surfaceTree.get();
    return {{"panes", std::distance(tree.begin(), tree.end())}};
  }
};

TEST(TerminalControllerRestoration, EncodedStateAlwaysHasVersionNine) {
  TerminalWindows windows;
  const std::shared_ptr<TerminalController> controller = windows.open();

  nlohmann::json bare = nlohmann::json::object();
  controller->windowWillEncodeRestorableState(bare);
  EXPECT_EQ(bare, (nlohmann::json{{"version", 9}}));

  const PaneCountEncoder encoder;
  nlohmann::json full = nlohmann::json::object();
  controller->windowWillEncodeRestorableState(full);
  EXPECT_EQ(full, (nlohmann::json{{"version", 9}, {"state", {{"panes", 1}}}}));
}

TEST(TerminalControllerRestoration, TreeChangeSavesTheSessionASecondLater) {
  TerminalWindows windows;
  const std::shared_ptr<TerminalController> controller = windows.open();
  const Environment environment{.variables = {{"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                                .user = ::getuid(),
                                .accountHome = [](uid_t) { return std::optional<std::string>(); },
                                .temporaryRoot = windows.folder.path() / "tmp"};
  int saves = 0;
  WindowRestoration restoration({.encodeWindow = nullptr,
                                 .encodeApplication = [&](nlohmann::json&) { ++saves; },
                                 .decodeApplication = nullptr},
                                false, environment, windows.queue);
  WindowRestoration::install(&restoration);

  controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::right);
  windows.queue.advance(900ms);
  EXPECT_EQ(saves, 0);
  windows.queue.advance(200ms);
  EXPECT_EQ(saves, 1);

  WindowRestoration::install(nullptr);
}

}  // namespace
}  // namespace vorlix
