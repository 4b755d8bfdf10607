/*
 * Runs the clipboard callbacks against a real pane, fake pasteboards and a main queue that moves
 * only when told to. Tests call a callback, check that nothing deferred has happened yet, then
 * drain the queue and look at the recorded completions, posted notifications or captured log
 * lines. The last test needs no pane and checks only how a log record is written out.
 */
#include "bridge/ClipboardCallbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/Clipboard.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TerminalClipboardWrite.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakePasteboards.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::FakePasteboards;
using testing::LogCapture;
using testing::ManualMainQueue;
using testing::NotificationRecorder;
using testing::TemporaryFolder;

// The arguments of one completion call, kept for comparison.
struct Completed {
  nimbrel_surface_t surface;
  std::string text;
  void* state;
};

// Members are built in declaration order and destroyed in reverse, so the queue and the
// pasteboards exist before the app and the pane and outlast them.
class ClipboardCallbacks : public ::testing::Test {
 protected:
  ClipboardCallbacks() {
    SurfaceConfiguration configuration;
    // A command that keeps running, so the pane's process does not end during a test.
    configuration.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, configuration);
  }
  // The core surface is freed on a later turn.
  ~ClipboardCallbacks() override {
    // The pane goes first and the queue is drained after it, while the other members are still
    // there for the jobs that run.
    pane.reset();
    queue.runUntilIdle();
  }

  // The callback captures the fixture, so it must not run after the test has ended.
  ClipboardCompletion recording() {
    return [this](nimbrel_surface_t surface, const std::string& text, void* state) {
      completed.push_back({surface, text, state});
    };
  }

  // Writes `entries` (type, data) as the core hands them over.
  void write(std::int32_t kind, const std::vector<std::pair<const char*, const char*>>& entries, bool confirm) {
    // Holds bare pointers to the test's literals; the array lives only for the call, as nothing in
    // the callback may keep it.
    std::vector<nimbrel_clipboard_content_s> contents;
    for (const auto& [mime, data] : entries) contents.push_back({mime, data});
    writeClipboard(*pane, kind, contents.data(), contents.size(), confirm);
  }

  ManualMainQueue queue;
  FakePasteboards pasteboards;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  std::vector<Completed> completed;
  NotificationRecorder posted{{Notifications::confirmClipboard}};
  // Only its address is used, as the opaque request state that must come back unchanged.
  int state = 0;
};

// The file URLs show the conversion for pasting: `%20` becomes a space, the space is escaped with
// a backslash, and the two paths are joined by one space.
TEST_F(ClipboardCallbacks, AReadIsCompletedOnTheNextTurnWithThePasteText) {
  struct Case {
    const char* name;
    std::int32_t kind;
    std::optional<std::string> uriList;
    std::optional<std::string> text;
    std::string pasted;
  };
  const Case cases[] = {
      {"nothing copied into the selection yet", 1, std::nullopt, std::nullopt, ""},
      {"two file URLs", 0, "file:///tmp/My%20File\r\nfile:///tmp/b\r\n", std::nullopt, R"(/tmp/My\ File /tmp/b)"},
      {"plain text of the selection", 1, std::nullopt, "picked", "picked"},
  };
  ASSERT_NE(pane->surface(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completed.clear();
    Pasteboard& pasteboard = c.kind == 0 ? static_cast<Pasteboard&>(pasteboards.general()) : pasteboards.selection();
    // The first and last cases share the selection, so leftovers must not leak from one case into
    // another.
    pasteboard.clear();
    if (c.uriList) pasteboard.setData(PasteboardType::uriList, *c.uriList);
    if (c.text) pasteboard.setString(*c.text);

    // A true result only says the read was queued; the completion must wait for the queue to run.
    EXPECT_TRUE(readClipboard(*pane, c.kind, &state, recording()));
    EXPECT_TRUE(completed.empty()) << "answered inside the core's call";
    queue.runUntilIdle();
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].surface, pane->surface());
    EXPECT_EQ(completed[0].text, c.pasted);
    EXPECT_EQ(completed[0].state, &state);
  }
}

// Kind 3 names no clipboard. Draining the queue shows that the refusal left no job behind.
TEST_F(ClipboardCallbacks, AReadOfAClipboardThatDoesNotExistIsRefused) {
  EXPECT_FALSE(readClipboard(*pane, 3, &state, recording()));
  queue.runUntilIdle();
  EXPECT_TRUE(completed.empty());
}

TEST_F(ClipboardCallbacks, AWriteWithoutConfirmationOffersEveryEntryTogetherInItsOrder) {
  // Old data under a type that the write does not offer proves that the contents are replaced, not
  // merged.
  pasteboards.general().setData("application/x-old", "gone");
  write(0, {{"text/plain", "hello"}, {nullptr, "skipped"}, {"text/html", "<b>hello</b>"}}, false);
  EXPECT_THAT(pasteboards.general().types(), ElementsAre("text/plain", "text/html"));
  EXPECT_EQ(pasteboards.general().string(), "hello");
  EXPECT_EQ(pasteboards.general().data("text/html"), "<b>hello</b>");
  EXPECT_TRUE(pasteboards.selection().types().empty());
  EXPECT_TRUE(posted.posted().empty());
}

// Of two plain texts the first is used, though an HTML entry comes before it.
TEST_F(ClipboardCallbacks, AConfirmedWriteAsksWithItsTextAndTargetAndWritesNothing) {
  write(1, {{"text/html", "<i>x</i>"}, {"text/plain", "first"}, {"text/plain", "second"}}, true);
  EXPECT_TRUE(pasteboards.selection().types().empty());
  ASSERT_EQ(posted.posted().size(), 1u);
  const UserInfo& info = posted.posted()[0].userInfo;
  EXPECT_EQ(posted.posted()[0].sender, pane.get());
  EXPECT_EQ(info.get<std::string>(UserInfoKeys::clipboardText), "first");
  EXPECT_EQ(info.get<ClipboardRequest>(UserInfoKeys::clipboardRequest),
            (ClipboardRequest{ClipboardRequest::Kind::osc_52_write, ClipboardKind::selection}));
  // A write has no pending read to complete, so the key is absent rather than null.
  EXPECT_FALSE(info.contains(UserInfoKeys::clipboardState));

  posted.clear();
  // With only HTML to confirm, nothing is posted and nothing is written.
  write(0, {{"text/html", "<i>x</i>"}}, true);
  EXPECT_TRUE(posted.posted().empty());
  EXPECT_TRUE(pasteboards.general().types().empty());
}

// Each request number must give its own kind. The target stays empty even for an osc_52_write,
// because this path knows no clipboard.
TEST_F(ClipboardCallbacks, AConfirmReadPostsTheTextTheStateAndTheRequest) {
  struct Case {
    std::int32_t request;
    ClipboardRequest::Kind kind;
  };
  const Case cases[] = {{0, ClipboardRequest::Kind::paste},
                        {1, ClipboardRequest::Kind::osc_52_read},
                        {2, ClipboardRequest::Kind::osc_52_write}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    posted.clear();
    confirmReadClipboard(*pane, "rm -rf ~\n", &state, c.request);
    ASSERT_EQ(posted.posted().size(), 1u);
    const UserInfo& info = posted.posted()[0].userInfo;
    EXPECT_EQ(info.get<std::string>(UserInfoKeys::clipboardText), "rm -rf ~\n");
    EXPECT_EQ(info.get<void*>(UserInfoKeys::clipboardState), static_cast<void*>(&state));
    EXPECT_EQ(info.get<ClipboardRequest>(UserInfoKeys::clipboardRequest), (ClipboardRequest{c.kind, std::nullopt}));
  }
}

// 3 is one past the last known request, and the bytes 0xff and 0xfe cannot occur in UTF-8.
TEST_F(ClipboardCallbacks, AConfirmReadOfAnUnknownRequestOrABrokenTextIsDropped) {
  confirmReadClipboard(*pane, "text", &state, 3);
  confirmReadClipboard(*pane, "\xff\xfe", &state, 0);
  EXPECT_TRUE(posted.posted().empty());
}

TEST_F(ClipboardCallbacks, EveryPlainTextWrittenIsLoggedOnALaterTurnAndAnEmptyWriteNotAtAll) {
  LogCapture captured;
  write(0, {}, false);
  // A null array with a count of 3 must be turned away before any entry is read.
  writeClipboard(*pane, 0, nullptr, 3, false);
  // This write does reach the pasteboard, but without plain text there is nothing to log.
  write(0, {{"text/html", "<p>"}}, false);
  queue.runUntilIdle();
  EXPECT_TRUE(captured.lines().empty());

  // 3 + 1 + 5 characters make 9 bytes, and the one line break makes 2 lines. The pending
  // confirmation does not hold back the log.
  write(0, {{"text/plain", "two\nlines"}}, true);
  EXPECT_TRUE(captured.lines().empty()) << "logged inside the core's call";
  queue.runUntilIdle();
  ASSERT_EQ(captured.entries().size(), 1u);
  EXPECT_EQ(captured.entries()[0].category, "clipboard");
  EXPECT_THAT(captured.entries()[0].message,
              ::testing::StartsWith("terminal clipboard write bytes=9 lines=2 "));
  EXPECT_THAT(captured.entries()[0].message, ::testing::EndsWith(" needsConfirmation=true"));
}

// Unset values read "unknown" while a real zero is printed: 0.0 seconds gives 0.000. Empty text
// counts 0 lines, not 1, and 1.23456 is rounded to three digits as 1.235.
TEST(TerminalClipboardWrite, IsOneLineWithUnknownsSpelledOut) {
  struct Case {
    TerminalClipboardWrite record;
    const char* line;
  };
  const Case cases[] = {
      {clipboardWriteOf("", false),
       "terminal clipboard write bytes=0 lines=0 cols=unknown rows=unknown mouseCaptured=false split=unknown "
       "secondsSinceResize=unknown needsConfirmation=false"},
      {TerminalClipboardWrite{5, 3, 80, 24, true, false, 1.23456, true},
       "terminal clipboard write bytes=5 lines=3 cols=80 rows=24 mouseCaptured=true split=false "
       "secondsSinceResize=1.235 needsConfirmation=true"},
      {TerminalClipboardWrite{{}, {}, {}, {}, false, true, 0.0, false},
       "terminal clipboard write bytes=unknown lines=unknown cols=unknown rows=unknown mouseCaptured=false "
       "split=true secondsSinceResize=0.000 needsConfirmation=false"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatTerminalClipboardWrite(c.record), c.line);
}

}  // namespace
}  // namespace vorlix
