#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "bridge/ActionNames.h"
#include "bridge/Clipboard.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakePasteboards.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

// A program's clipboard access and unsafe pastes, as the window asks about
// them: writes straight to the clipboards, pastes through the core of a pane
// running cat, whose screen shows what reached it.

namespace vorlix {
namespace {

using testing::TerminalWindows;

class ClipboardQuestions : public ::testing::Test {
 protected:
  ClipboardQuestions() {
    Interaction::install(interaction);
    // Without the terminal's echo, each line pasted shows once: a paste
    // waits for "ready", after the echo is off. A command runs as one
    // program, so the list goes to a shell of its own.
    SurfaceConfiguration cat;
    cat.command = "sh -c 'stty -echo; echo ready; exec cat'";
    pane = SurfaceViewModel::create(*windows.app, cat);
    controller = windows.open(std::nullopt, SurfaceTree(pane));
    controller->focusedSurfaceDidChange(pane);
  }

  void write(std::string text, std::optional<ClipboardKind> target) {
    NotificationCenter::shared().post(
        Notifications::confirmClipboard, pane.get(),
        {{std::string(UserInfoKeys::clipboardText), std::move(text)},
         {std::string(UserInfoKeys::clipboardRequest), ClipboardRequest{ClipboardRequest::Kind::osc_52_write, target}}});
    windows.queue.runUntilIdle();
  }
  // Pastes the general clipboard through the core, which asks first for
  // text that would run commands.
  void paste() {
    ASSERT_NE(pane->surface(), nullptr);
    ASSERT_TRUE(screenShows("ready"));
    nimbrel_surface_binding_action(pane->surface(), "paste_from_clipboard", 20);
    windows.queue.runUntilIdle();
  }
  bool screenShows(const std::string& text, std::chrono::seconds within = std::chrono::seconds(10)) {
    return windows.queue.runUntil(
        [&] { return testing::viewportText(pane->surface()).find(text) != std::string::npos; }, within);
  }

  testing::FakePasteboards pasteboards;
  TerminalWindows windows;
  testing::ScriptedInteraction interaction;
  std::shared_ptr<SurfaceViewModel> pane;
  std::shared_ptr<TerminalController> controller;
};

TEST_F(ClipboardQuestions, AProgramsWriteReachesTheClipboardItNamesOnlyWhenAllowed) {
  interaction.answerConfirm(1);
  write("denied", std::nullopt);
  ASSERT_EQ(interaction.asked().size(), 1u);
  EXPECT_EQ(interaction.asked()[0].message, "Authorize Clipboard Access");
  EXPECT_EQ(interaction.asked()[0].buttons, (std::vector<std::string>{"Allow", "Deny"}));
  EXPECT_EQ(pasteboards.general().string(), std::nullopt);

  interaction.answerConfirm(0);
  write("to the standard clipboard", std::nullopt);
  EXPECT_EQ(pasteboards.general().string(), "to the standard clipboard");
  interaction.answerConfirm(0);
  write("to the selection", ClipboardKind::selection);
  EXPECT_EQ(pasteboards.selection().string(), "to the selection");
  EXPECT_EQ(pasteboards.general().string(), "to the standard clipboard");
  EXPECT_EQ(controller->clipboardConfirmation, nullptr);
}

TEST_F(ClipboardQuestions, AnotherPanesRequestIsNotThisWindowsToAsk) {
  controller->focusedSurfaceDidChange(nullptr);
  write("unasked", std::nullopt);
  EXPECT_TRUE(interaction.asked().empty());
  EXPECT_EQ(pasteboards.general().string(), std::nullopt);
}

TEST_F(ClipboardQuestions, AnUnsafePasteGoesInOnlyWhenConfirmed) {
  pasteboards.general().setString("echo cancelled\n");
  interaction.answerConfirm(1);
  paste();
  ASSERT_EQ(interaction.asked().size(), 1u);
  EXPECT_EQ(interaction.asked()[0].message, "Warning: Potentially Unsafe Paste");
  EXPECT_EQ(controller->clipboardConfirmation, nullptr);

  pasteboards.general().setString("echo pasted\n");
  interaction.answerConfirm(0);
  paste();
  EXPECT_TRUE(screenShows("echo pasted")) << testing::viewportText(pane->surface());
  EXPECT_EQ(testing::viewportText(pane->surface()).find("cancelled"), std::string::npos);
}

// Two pastes asked for in one turn: the second comes while the first's
// question is up.
TEST_F(ClipboardQuestions, ASecondRequestWhileOneIsAskedIsAnsweredEmptyAtOnce) {
  pasteboards.general().setString("echo twice\n");
  interaction.answerConfirm(0);
  ASSERT_NE(pane->surface(), nullptr);
  ASSERT_TRUE(screenShows("ready"));
  nimbrel_surface_binding_action(pane->surface(), "paste_from_clipboard", 20);
  nimbrel_surface_binding_action(pane->surface(), "paste_from_clipboard", 20);
  windows.queue.runUntilIdle();
  EXPECT_EQ(interaction.asked().size(), 1u);
  // Whichever of the two the core pastes, the other went in empty.
  screenShows("echo twice", std::chrono::seconds(2));
  const std::string screen = testing::viewportText(pane->surface());
  const std::size_t first = screen.find("echo twice");
  EXPECT_TRUE(first == std::string::npos || screen.find("echo twice", first + 1) == std::string::npos) << screen;
}

// A write leaves nothing waiting in the core: a second one is dropped.
TEST_F(ClipboardQuestions, ASecondWriteWhileOneIsAskedWritesNothing) {
  pasteboards.general().setString("echo unsafe\n");
  interaction.answerConfirm(1);
  // The program writes as soon as the paste's question is up.
  Subscriptions writeAfterThePaste;
  writeAfterThePaste.observe(Notifications::confirmClipboard, pane.get(), [this](const Notification& note) {
    if (note.userInfo.get<ClipboardRequest>(UserInfoKeys::clipboardRequest)->kind != ClipboardRequest::Kind::paste) {
      return;
    }
    NotificationCenter::shared().post(
        Notifications::confirmClipboard, pane.get(),
        {{std::string(UserInfoKeys::clipboardText), std::string("second")},
         {std::string(UserInfoKeys::clipboardRequest), ClipboardRequest{ClipboardRequest::Kind::osc_52_write, {}}}});
  });
  nimbrel_surface_binding_action(pane->surface(), "paste_from_clipboard", 20);
  windows.queue.runUntilIdle();
  EXPECT_EQ(interaction.asked().size(), 1u);
  EXPECT_EQ(pasteboards.general().string(), "echo unsafe\n");
}

}  // namespace
}  // namespace vorlix
