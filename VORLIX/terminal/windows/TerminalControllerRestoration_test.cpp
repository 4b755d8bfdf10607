/*
 * Checks what a terminal window writes as its restorable state, and when a change to it makes the
 * session save. The first test calls the controller directly, without an encoder and then with one
 * that counts panes. The others open windows under a session object that installs a window
 * restoration on the windows' own queue and counts the application encodes. Time passes there
 * through advancing the queue, not through waiting.
 */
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
  // Installed from construction to destruction, so an encoder local to a test is gone again when
  // that test ends.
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

// Terminal windows whose session counts its saves.
class SavingSession {
 public:
  SavingSession()
      : environment_{.variables = {{"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                     .user = ::getuid(),
                     .accountHome = [](uid_t) { return std::optional<std::string>(); },
                     .temporaryRoot = windows.folder.path() / "tmp"},
        restoration_({.encodeWindow = nullptr,
                      .encodeApplication = [this](nlohmann::json&) { ++saves; },
                      .decodeApplication = nullptr},
                     false, environment_, windows.queue) {
    WindowRestoration::install(&restoration_);
  }
  ~SavingSession() { WindowRestoration::install(nullptr); }
  // No copies: the encode callback captures this, and the installed pointer refers to this
  // object's own restoration_.
  SavingSession(const SavingSession&) = delete;
  SavingSession& operator=(const SavingSession&) = delete;

  // The saves of the next second and a bit.
  int savesWithinASecond() {
    // The steps add up to 1100 ms: no save may have come after 900 ms, and those that came by 1100
    // ms are returned.
    const int before = saves;
    windows.queue.advance(900ms);
    EXPECT_EQ(saves, before) << "saved before the second was over";
    windows.queue.advance(200ms);
    return saves - before;
  }

  // Declared before environment_ and restoration_, which are built from its folder and queue;
  // members are initialised in declaration order.
  TerminalWindows windows;
  int saves = 0;

 private:
  Environment environment_;
  WindowRestoration restoration_;
};

TEST(TerminalControllerRestoration, TreeChangeSavesTheSessionASecondLater) {
  SavingSession session;
  const std::shared_ptr<TerminalController> controller = session.windows.open();
  // Opening the window causes a save of its own, so it is let through and the count reset before
  // the split.
  session.windows.queue.advance(2s);
  session.saves = 0;

  controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::right);
  EXPECT_EQ(session.savesWithinASecond(), 1);
}

TEST(TerminalControllerRestoration, OpeningATabAndChangingItsColourSaveTheSession) {
  SavingSession session;
  const std::shared_ptr<TerminalController> controller = session.windows.open();
  EXPECT_EQ(session.savesWithinASecond(), 1);

  testing::FakeTerminalWindowView& view = *session.windows.viewOf(*controller);
  view.setTabColor(TerminalTabColor::pink);
  EXPECT_EQ(session.savesWithinASecond(), 1);
  // Setting the colour it already has neither saves nor rebuilds the dot, so the rebuild count
  // stays at 1.
  view.setTabColor(TerminalTabColor::pink);
  EXPECT_EQ(session.savesWithinASecond(), 0);
  EXPECT_EQ(view.tabColorDotRebuilds, 1);
  view.setTabColor(TerminalTabColor::none);
  EXPECT_EQ(session.savesWithinASecond(), 1);
  EXPECT_EQ(view.tabColorDotRebuilds, 2);
}

}  // namespace
}  // namespace vorlix
