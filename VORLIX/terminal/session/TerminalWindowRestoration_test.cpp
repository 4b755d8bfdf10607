#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/CodableBridge.h"
#include "base/FullscreenStyle.h"
#include "base/testing/LogCapture.h"
#include "platform/WindowRestoration.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TerminalRestoreError.h"
#include "terminal/session/TerminalRestorableState.h"
#include "terminal/session/TerminalWindowRestoration.h"
#include "terminal/testing/CountingFocusPort.h"
#include "terminal/testing/SessionDesktop.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using testing::SessionDesktop;
using Json = nlohmann::json;

Json paneRecord(const UUID& id) {
  return {{"pwd", nullptr}, {"uuid", id.string()}, {"title", ""}, {"isUserSetTitle", false}};
}

// A tree of one pane, or of two side by side.
Json treeOf(const UUID& first, std::optional<UUID> second = std::nullopt) {
  if (!second) return {{"version", 1}, {"root", {{"view", paneRecord(first)}}}};
  return {{"version", 1},
          {"root",
           {{"split",
             {{"direction", {{"horizontal", Json::object()}}},
              {"ratio", 0.5},
              {"left", {{"view", paneRecord(first)}}},
              {"right", {{"view", paneRecord(*second)}}}}}}}};
}

Json coderOf(const Json& state, int version = 9) {
  return {{"version", version}, {"state", CodableBridge<Json>(state).encode()}};
}

// What one restoration answered, and how often it answered.
struct Answer {
  int calls = 0;
  PlatformWindow* window = nullptr;
  std::optional<AppError> error;
  // Whether the window was fullscreen when the completion ran.
  bool fullscreenAtCompletion = false;

  TerminalController* controller() const {
    return window != nullptr ? dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window))
                             : nullptr;
  }
  bool failedWith(TerminalRestoreError which) const {
    return window == nullptr && error && isTerminalRestoreError(*error, which);
  }
};

Answer restore(const Json& coder, std::string_view identifier = TerminalWindowRestoration::identifier) {
  Answer answer;
  TerminalWindowRestoration::restoreWindow(identifier, coder,
                                           [&answer](PlatformWindow* window, std::optional<AppError> error) {
                                             ++answer.calls;
                                             answer.window = window;
                                             answer.error = std::move(error);
                                             answer.fullscreenAtCompletion = window != nullptr && window->isFullScreen();
                                           });
  EXPECT_EQ(answer.calls, 1) << "the completion runs exactly once";
  return answer;
}

TEST(TerminalWindowRestoration, VersionsFromFiveOnRestoreAndAnOlderOneIsRefused) {
  for (const int version : {9, 8, 5, 12}) {
    SessionDesktop desktop;
    const Answer answer = restore(coderOf({{"surfaceTree", treeOf(UUID())}}, version));
    ASSERT_NE(answer.controller(), nullptr) << version;
    EXPECT_FALSE(answer.error) << version;
    EXPECT_TRUE(desktop.delegate.receivedWindowRestoration);
  }
  SessionDesktop desktop;
  const testing::LogCapture log;
  EXPECT_TRUE(restore(coderOf({{"surfaceTree", treeOf(UUID())}}, 4)).failedWith(TerminalRestoreError::stateDecodeFailed));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("version not supported: expected=5, got=4")));
  EXPECT_TRUE(desktop.windows.views.empty());
}

TEST(TerminalWindowRestoration, EveryFailureAnswersOnceWithItsReason) {
  SessionDesktop desktop;
  const testing::LogCapture log;
  EXPECT_TRUE(restore(coderOf({{"titleOverride", "t"}})).failedWith(TerminalRestoreError::stateDecodeFailed));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("error restoring terminal (TerminalRestorableState): decode failed")));
  EXPECT_TRUE(restore(Json::object()).failedWith(TerminalRestoreError::stateDecodeFailed));
  EXPECT_TRUE(restore(coderOf({{"surfaceTree", treeOf(UUID())}}), "OtherRestoration")
                  .failedWith(TerminalRestoreError::identifierUnknown));
  desktop.delegate.app = nullptr;
  EXPECT_TRUE(restore(coderOf({{"surfaceTree", treeOf(UUID())}})).failedWith(TerminalRestoreError::delegateInvalid));
  EXPECT_TRUE(desktop.windows.views.empty());
}

TEST(TerminalWindowRestoration, NeverRestoresNoWindowAndReportsNoError) {
  SessionDesktop desktop("window-save-state = never");
  const testing::LogCapture log;
  const Answer answer = restore(coderOf({{"surfaceTree", treeOf(UUID())}}));
  EXPECT_EQ(answer.window, nullptr);
  EXPECT_FALSE(answer.error);
  EXPECT_FALSE(desktop.delegate.receivedWindowRestoration);
  EXPECT_THAT(log.lines(), Contains(HasSubstr("skip restoration: window-save-state=never")));
  EXPECT_TRUE(desktop.windows.views.empty());
}

TEST(TerminalWindowRestoration, TheSavedTitleColourAndProjectComeBackAndAnUnchangedColourRedrawsNothing) {
  SessionDesktop desktop;
  const UUID project;
  const Answer plain = restore(coderOf({{"surfaceTree", treeOf(UUID())}, {"tabColor", 0}}));
  ASSERT_NE(plain.controller(), nullptr);
  EXPECT_EQ(plain.controller()->titleOverride, std::nullopt);
  EXPECT_EQ(desktop.windows.viewOf(*plain.controller())->tabColorDotRebuilds, 0);

  const Answer coloured = restore(coderOf(
      {{"surfaceTree", treeOf(UUID())}, {"tabColor", 3}, {"titleOverride", "logs"}, {"projectId", project.string()}}));
  ASSERT_NE(coloured.controller(), nullptr);
  EXPECT_EQ(coloured.controller()->titleOverride, "logs");
  EXPECT_EQ(coloured.controller()->window()->tabColor, TerminalTabColor::pink);
  EXPECT_EQ(desktop.windows.viewOf(*coloured.controller())->tabColorDotRebuilds, 1);
  EXPECT_EQ(coloured.controller()->projectScope().projectId.get(), project);
}

TEST(TerminalWindowRestoration, OnlyANonNativeFullscreenIsEnteredAndOnlyAfterTheCompletion) {
  SessionDesktop desktop;
  const Answer native = restore(coderOf({{"surfaceTree", treeOf(UUID())}, {"effectiveFullscreenMode", "native"}}));
  ASSERT_NE(native.controller(), nullptr);
  EXPECT_EQ(native.controller()->fullscreenStyle == nullptr || !native.controller()->fullscreenStyle->isFullscreen(),
            true);

  const Answer menu =
      restore(coderOf({{"surfaceTree", treeOf(UUID())}, {"effectiveFullscreenMode", "nonNativeVisibleMenu"}}));
  ASSERT_NE(menu.controller(), nullptr);
  EXPECT_FALSE(menu.fullscreenAtCompletion);
  ASSERT_NE(menu.controller()->fullscreenStyle, nullptr);
  EXPECT_EQ(menu.controller()->fullscreenStyle->fullscreenMode(), FullscreenMode::nonNativeVisibleMenu);
  EXPECT_TRUE(menu.controller()->fullscreenStyle->isFullscreen());
}

TEST(TerminalWindowRestoration, TheSavedFocusedPaneTakesTheKeyboardAndAnUnknownOneLeavesTheDefault) {
  SessionDesktop desktop;
  const UUID left;
  const UUID right;
  const Answer unknown = restore(coderOf({{"surfaceTree", treeOf(left, right)}, {"focusedSurface", UUID().string()}}));
  ASSERT_NE(unknown.controller(), nullptr);
  const std::shared_ptr<SurfaceViewModel> before = unknown.controller()->focusedSurface();
  EXPECT_TRUE(before == nullptr || before->id == left);
  unknown.controller()->window()->close();
  desktop.windows.queue.runUntilIdle();

  const Answer known = restore(coderOf({{"surfaceTree", treeOf(left, right)}, {"focusedSurface", right.string()}}));
  ASSERT_NE(known.controller(), nullptr);
  const std::shared_ptr<SurfaceViewModel> focused = known.controller()->focusedSurface();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->id, right);
  const auto port = std::make_shared<testing::CountingFocusPort>();
  focused->focusPort = port;
  desktop.windows.queue.runUntilIdle();
  EXPECT_GE(port->focused, 1) << "the pane became first responder once in its window";
}

// Its command ended at once: the window closes while the pane still waits
// for one to take the keyboard in.
TEST(TerminalWindowRestoration, AFocusedPaneWhoseWindowClosesGoesWithItWhileItsFocusWaits) {
  SessionDesktop desktop;
  const UUID pane;
  const Answer answer = restore(coderOf({{"surfaceTree", treeOf(pane)}, {"focusedSurface", pane.string()}}));
  ASSERT_NE(answer.controller(), nullptr);
  std::weak_ptr<SurfaceViewModel> restored = answer.controller()->focusedSurface();
  desktop.windows.queue.runUntilIdle();
  answer.controller()->window()->close();
  desktop.windows.queue.runUntilIdle();
  EXPECT_TRUE(restored.expired()) << "the waiting focus holds the pane of a closed window";
  desktop.windows.queue.advance(std::chrono::milliseconds(50) * TerminalWindowRestoration::focusAttempts);
}

TEST(TerminalWindowRestoration, ATabScopeAnotherWindowUsesIsNotAdopted) {
  SessionDesktop desktop;
  const auto open = desktop.window("open");
  const UUID free;
  const Answer taken = restore(coderOf({{"surfaceTree", treeOf(UUID())}, {"tabScopeId", open->tabScopeId().string()}}));
  ASSERT_NE(taken.controller(), nullptr);
  EXPECT_NE(taken.controller()->tabScopeId(), open->tabScopeId());
  const Answer adopted = restore(coderOf({{"surfaceTree", treeOf(UUID())}, {"tabScopeId", free.string()}}));
  ASSERT_NE(adopted.controller(), nullptr);
  EXPECT_EQ(adopted.controller()->tabScopeId(), free);
}

TEST(TerminalWindowRestoration, AWindowsSavedStateRestoresTheSameWindow) {
  SessionDesktop desktop;
  const auto controller = desktop.window("saved");
  controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::right);
  controller->window()->setTabColor(TerminalTabColor::teal);
  controller->setProjectScope(UUID(), UUID());
  const TerminalRestorableState::InternalState saved = TerminalRestorableState::InternalState::fromController(*controller);
  Json coder = Json::object();
  TerminalRestorable::encodeState(coder, {saved}, TerminalRestorableState::version);
  EXPECT_EQ(coder["version"], 9);
  controller->window()->close();
  desktop.windows.queue.runUntilIdle();

  const Answer answer = restore(coder);
  ASSERT_NE(answer.controller(), nullptr);
  EXPECT_EQ(TerminalRestorableState::InternalState::fromController(*answer.controller()), saved);
}

TEST(TerminalWindowRestoration, ANewTabTitleIsSavedWhetherTypedOrGenerated) {
  SessionDesktop desktop;
  const auto controller = desktop.window("before");
  desktop.windows.queue.runUntilIdle();
  WindowRestoration restoration({}, false, desktop.environment, desktop.windows.queue);
  WindowRestoration::install(&restoration);
  const std::function<void()> renames[] = {
      [&] { controller->setTabTitleOverride("typed"); },
      [&] { controller->applyGeneratedTitle("generated"); },
  };
  for (const std::function<void()>& rename : renames) {
    std::filesystem::remove(restoration.url());
    rename();
    desktop.windows.queue.advance(WindowRestoration::saveDelay);
    EXPECT_TRUE(std::filesystem::exists(restoration.url())) << controller->titleOverride.value_or("");
  }
  WindowRestoration::install(nullptr);
}

}  // namespace
}  // namespace vorlix
