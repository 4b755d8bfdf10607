/*
 * Drives a surface's handleMessage with hand-built messages, and once its close(), then checks
 * what comes out: actions recorded by the test runtime, log lines, messages queued in the IO
 * mailbox, close requests, and the text and styles left on the screen. Tests built on the
 * SurfaceMessages fixture share one global clock that stands still until a test moves it, so time
 * limits are checked to the nanosecond without sleeping. Tests that need other dimensions, options
 * or allocators build a TestSurface themselves. Recorded actions pile up until they are cleared,
 * so a count is either a running total or follows a clear.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TestWriters.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::LogCapture;
using nimbrel::testing::RecordedAction;
using platform::MonotonicTime;
using termio::SurfaceMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using MessageTag = termio::SurfaceMessageTag;

// Both units are in nanoseconds, as setTime expects, so `1000 * seconds + 1500 * ms` is a plain
// sum.
constexpr std::int64_t ms = 1'000'000;
constexpr std::int64_t seconds = 1'000'000'000;

// The time the surfaces under test read; none makes the clock fail.
std::optional<MonotonicTime> test_now;
// Reads the global, so surfaces given this clock see the same time, and a change between two
// messages applies to both of them.
std::optional<MonotonicTime> testClock() noexcept { return test_now; }

// The whole time goes into the nanoseconds field and seconds stays 0, even for values far above
// one second: the fixture's start is 1'000'000'000'000 ns. Only differences between such times
// matter to the tests.
void setTime(std::int64_t nanoseconds) { test_now = MonotonicTime{.seconds = 0, .nanoseconds = nanoseconds}; }

// Tags that carry no data use the default payload. For the others the caller must fill the payload
// member that belongs to the tag, since nothing here ties the two together.
SurfaceMessage message(MessageTag tag, SurfaceMessage::Payload payload = {.none = {}}) {
  return {.payload = payload, .tag = tag};
}

// Makes the fixed-size text field of a message. The text must be at most N bytes, because the copy
// is bounded by the text and not by the array. What a shorter text leaves over stays zero: "ab" in
// 64 bytes is followed by 62 zeros.
template <std::size_t N>
std::array<char, N> buffer(std::string_view text) {
  std::array<char, N> out{};
  std::memcpy(out.data(), text.data(), text.size());
  return out;
}

SurfaceMessage notification(std::string_view title, std::string_view body) {
  return message(MessageTag::desktop_notification,
                 {.desktop_notification = {.title = buffer<64>(title), .body = buffer<256>(body)}});
}

using nimbrel::testing::SwitchedAllocator;

// A surface of 20 × 4 on an app of its own, reading the test clock.
class SurfaceMessages : public ::testing::Test {
 protected:
  // Options go to the surface at construction, so a fixture that needs other options must pass
  // them up from its own constructor.
  explicit SurfaceMessages(std::vector<std::string_view> arguments = {})
      : s(app, 20, 4, std::move(arguments)) {
    s.surface->clock = testClock;
    // Sets the global time afresh for each test, so neither a moved clock nor one that a test made
    // unreadable carries over to the next test.
    setTime(1000 * seconds);
  }

  // A failed ASSERT_TRUE returns from this helper only. The test goes on, so the checks after a
  // handle() call still run.
  static void handle(TestSurface& surface, const SurfaceMessage& m) { ASSERT_TRUE(surface.surface->handleMessage(m)); }
  void handle(const SurfaceMessage& m) { handle(s, m); }
  std::size_t raised(nimbrel_action_tag_e tag) const { return app.runtime.actionsTagged(tag).size(); }

  // Must stay declared before `s`: members are built in this order and destroyed in reverse, and
  // the surface is constructed from the app.
  TestApp app;
  TestSurface s;
};

// The 100 ms run from the last bell that rang, not from the last one asked for. The bell at 150 ms
// is dropped, 50 ms after the ring at 100 ms, yet the one at 200 ms rings; counting from the
// dropped bell would leave only 50 ms and silence it.
TEST_F(SurfaceMessages, BellsRingAtMostOnceIn100Milliseconds) {
  const struct {
    std::int64_t at;
    std::size_t rung;
  } bells[] = {{0, 1}, {50 * ms, 1}, {100 * ms - 1, 1}, {100 * ms, 2}, {150 * ms, 2}, {200 * ms, 3}};
  for (const auto& bell : bells) {
    SCOPED_TRACE(bell.at);
    setTime(1000 * seconds + bell.at);
    handle(message(MessageTag::ring_bell));
    EXPECT_EQ(raised(NIMBREL_ACTION_RING_BELL), bell.rung);
  }
}

// Two limits are at work: one second between any two notifications, and five seconds between
// identical ones. "b" at 500 ms is refused because of the other surface's "a", which shows that
// the limit belongs to the app. "b" at 1 s passes, so the refused one was not remembered as shown.
// "b" at 4 s and at one nanosecond before 6 s come too soon after it, and at 6 s the five seconds
// are over.
TEST_F(SurfaceMessages, NotificationsAreLimitedAcrossTheApp) {
  // Every other notification comes from a second surface of the same app.
  TestSurface other(app, 20, 4);
  other.surface->clock = testClock;
  LogCapture log;
  const struct {
    std::int64_t at;
    const char* title;
    bool forwarded;
    const char* logged;
  } cases[] = {
      {0, "a", true, nullptr},
      {500 * ms, "b", false, "warning(surface): rate limiting desktop notifications"},
      {1 * seconds, "b", true, nullptr},
      {4 * seconds, "b", false, "warning(surface): suppressing identical desktop notification"},
      {6 * seconds - 1, "b", false, "warning(surface): suppressing identical desktop notification"},
      {6 * seconds, "b", true, nullptr},
  };
  // A running total, because the recorded actions are not cleared between cases.
  std::size_t forwarded = 0;
  bool from_other = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    log.clear();
    setTime(1000 * seconds + c.at);
    handle(from_other ? other : s, notification(c.title, "body"));
    // The sender alternates, so the identical "b" is also refused when it comes from the surface
    // that did not show it.
    from_other = !from_other;
    forwarded += c.forwarded;
    EXPECT_EQ(raised(NIMBREL_ACTION_DESKTOP_NOTIFICATION), forwarded);
    if (c.logged) {
      EXPECT_THAT(log.lines(), ElementsAre(c.logged));
    } else {
      EXPECT_THAT(log.lines(), IsEmpty());
    }
  }
  EXPECT_THAT(app.runtime.actionsTagged(NIMBREL_ACTION_DESKTOP_NOTIFICATION).back().texts, ElementsAre("b", "body"));
}

TEST_F(SurfaceMessages, TitleAndBodyAreHashedAsOneStream) {
  // "ab" + "" and "a" + "b" are the same bytes: the same notification.
  handle(notification("ab", ""));
  // Two seconds is past the one-second limit but within the five seconds for identical
  // notifications, so only the comparison of contents can refuse the second one.
  setTime(1000 * seconds + 2 * seconds);
  handle(notification("a", "b"));
  EXPECT_EQ(raised(NIMBREL_ACTION_DESKTOP_NOTIFICATION), 1u);
}

TEST_F(SurfaceMessages, AClockThatCannotBeReadIsUnsupported) {
  // The fixture has already set a time, so it has to be taken away here, after construction.
  test_now.reset();
  // start_command fails just before stop_command, so no command is running by then. The stop still
  // reports the error instead of passing quietly as a stop without a start.
  for (const MessageTag tag : {MessageTag::ring_bell, MessageTag::start_command, MessageTag::stop_command}) {
    SCOPED_TRACE(input::enumName(tag));
    EXPECT_EQ(s.surface->handleMessage(message(tag)), std::unexpected(Error::Unsupported));
  }
  EXPECT_EQ(s.surface->handleMessage(notification("a", "b")), std::unexpected(Error::Unsupported));
  // The failure must come before anything is raised; a bell or notification that went out
  // alongside the error would show up here.
  EXPECT_EQ(raised(NIMBREL_ACTION_RING_BELL) + raised(NIMBREL_ACTION_DESKTOP_NOTIFICATION), 0u);
}

TEST_F(SurfaceMessages, CommandTiming) {
  // The payload pairs the exit code with a flag for whether there is one. Without a start there is
  // no duration to report, so the message is accepted and nothing is raised.
  handle(message(MessageTag::stop_command, {.stop_command = {0, true}}));
  EXPECT_EQ(raised(NIMBREL_ACTION_COMMAND_FINISHED), 0u) << "no command started";

  handle(message(MessageTag::start_command));
  setTime(1000 * seconds + 1500 * ms);
  handle(message(MessageTag::stop_command, {.stop_command = {3, true}}));
  // The same stop again, with no start in between: it must not report the command a second time.
  handle(message(MessageTag::stop_command, {.stop_command = {3, true}}));
  const std::vector<RecordedAction> finished = s.runtime.actionsTagged(NIMBREL_ACTION_COMMAND_FINISHED);
  ASSERT_EQ(finished.size(), 1u) << "the start is consumed";
  // The duration is passed on in nanoseconds: started at 1000 s and stopped 1500 ms later gives
  // 1'500'000'000.
  EXPECT_EQ(finished[0].action.action.command_finished.duration, std::uint64_t(1500 * ms));
  EXPECT_EQ(finished[0].action.action.command_finished.exit_code, 3);
}

// The progress report is cleared on its own account, apart from command timing: no start was seen,
// so no finished action is raised, yet the first stop sends the removal. The second stop finds no
// active report and sends nothing.
TEST_F(SurfaceMessages, StopCommandRemovesAnActiveProgressReportEvenWithoutAStart) {
  handle(message(MessageTag::progress_report,
                 {.progress_report = {.state = terminal::osc::ConemuProgressReport::State::set,
                                      .progress = {40, true}}}));
  handle(message(MessageTag::stop_command, {.stop_command = {0, false}}));
  handle(message(MessageTag::stop_command, {.stop_command = {0, false}}));
  const std::vector<RecordedAction> reports = app.runtime.actionsTagged(NIMBREL_ACTION_PROGRESS_REPORT);
  ASSERT_EQ(reports.size(), 2u) << "the removal is sent once";
  EXPECT_EQ(reports[0].action.action.progress_report.state, NIMBREL_PROGRESS_STATE_SET);
  EXPECT_EQ(reports[0].action.action.progress_report.progress, 40);
  EXPECT_EQ(reports[1].action.action.progress_report.state, NIMBREL_PROGRESS_STATE_REMOVE);
  // A removal carries no percentage, which the action expresses as -1.
  EXPECT_EQ(reports[1].action.action.progress_report.progress, -1);
  EXPECT_EQ(raised(NIMBREL_ACTION_COMMAND_FINISHED), 0u);
}

// Palette changes are raised under their own index, so 0 and 255 stay as they are. Of the dynamic
// colors, 10, 11 and 12 become -1, -2 and -3, which keeps them apart from palette indices. Dynamic
// 13 and the special colors are accepted but raise nothing.
TEST_F(SurfaceMessages, ColorChangesTheApplicationDraws) {
  using Kind = SurfaceMessage::ColorChange::Kind;
  const struct {
    Kind kind;
    std::uint8_t number;
    // The kind expected in the action; none means that no action may be raised.
    std::optional<std::int32_t> raised;
  } cases[] = {
      {Kind::palette, 0, 0},      {Kind::palette, 255, 255},  {Kind::dynamic, 10, -1}, {Kind::dynamic, 11, -2},
      {Kind::dynamic, 12, -3},    {Kind::dynamic, 13, {}},    {Kind::special, 0, {}},  {Kind::special, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.kind) << " " << int(c.number));
    // Clears what earlier cases raised, so that the count below belongs to this case alone.
    app.runtime.actions.clear();
    handle(message(MessageTag::color_change,
                   {.color_change = {.color = {1, 2, 3}, .kind = c.kind, .number = c.number}}));
    const std::vector<RecordedAction> changes = app.runtime.actionsTagged(NIMBREL_ACTION_COLOR_CHANGE);
    if (!c.raised) {
      EXPECT_THAT(changes, IsEmpty());
      continue;
    }
    ASSERT_EQ(changes.size(), 1u);
    const nimbrel_action_color_change_s change = changes[0].action.action.color_change;
    EXPECT_EQ(change.kind, *c.raised);
    EXPECT_EQ(std::tuple(change.r, change.g, change.b), std::tuple(1, 2, 3));
  }
}

// These messages turn into exactly one action each, aimed at the surface that handled the message.
// The check on the total count also catches any extra action of another kind.
TEST_F(SurfaceMessages, PassThroughKindsRaiseTheirAction) {
  const struct {
    SurfaceMessage message;
    nimbrel_action_tag_e action;
  } cases[] = {
      {message(MessageTag::set_mouse_shape, {.set_mouse_shape = terminal::MouseShape::text}),
       NIMBREL_ACTION_MOUSE_SHAPE},
      {message(MessageTag::present_surface), NIMBREL_ACTION_PRESENT_TERMINAL},
      {message(MessageTag::renderer_health, {.renderer_health = SurfaceMessage::RendererHealth::unhealthy}),
       NIMBREL_ACTION_RENDERER_HEALTH},
      {message(MessageTag::scrollbar, {.scrollbar = {100, 20, 4}}), NIMBREL_ACTION_SCROLLBAR},
      {message(MessageTag::search_total, {.search_total = {7, true}}), NIMBREL_ACTION_SEARCH_TOTAL},
      {message(MessageTag::search_selected, {.search_selected = {0, false}}), NIMBREL_ACTION_SEARCH_SELECTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(input::enumName(c.message.tag));
    app.runtime.actions.clear();
    handle(c.message);
    ASSERT_EQ(app.runtime.actions.size(), 1u);
    EXPECT_EQ(app.runtime.actions[0].action.tag, c.action);
    EXPECT_EQ(app.runtime.actions[0].surface, s.handle());
  }
}

// An unhealthy renderer is both logged and passed on to the application; neither replaces the
// other.
TEST_F(SurfaceMessages, RendererHealthIsLogged) {
  LogCapture log;
  handle(message(MessageTag::renderer_health, {.renderer_health = SurfaceMessage::RendererHealth::unhealthy}));
  EXPECT_THAT(log.lines(), ElementsAre("warning(surface): renderer health status change status=.unhealthy"));
  EXPECT_EQ(app.runtime.actions.back().action.action.renderer_health, NIMBREL_RENDERER_UNHEALTHY);
}

TEST_F(SurfaceMessages, PwdIsRaisedAndAnOwnedPathFreed) {
  nimbrel::testing::CountingAllocator counting;
  // Must stay too long for a small request. A path kept inside the request would take nothing from
  // the counting allocator, and the check for freed bytes would pass whatever the handler did.
  const std::string_view path = "/home/someone/a directory whose name is longer than fits in a small request....";
  const termio::WriteRequest request =
      *termio::WriteRequest::init(counting, {reinterpret_cast<const std::uint8_t*>(path.data()), path.size()});
  handle(message(MessageTag::pwd_change, {.pwd_change = request}));
  EXPECT_THAT(app.runtime.actionsTagged(NIMBREL_ACTION_PWD).at(0).texts, ElementsAre(std::string(path)));
  // Handling the message takes over the request: the test never frees it, so the handler must have
  // done so by now.
  EXPECT_EQ(counting.live_bytes, 0u);
}

// The surface's allocator and the path's allocator are separate, so the surface can run out of
// memory while the path is still allocated and its release can be counted.
TEST(SurfaceMessagesPwd, ACopyThatCannotBeHadIsOutOfMemoryAndStillFreesThePath) {
  SwitchedAllocator failing;
  TestApp app;
  TestSurface s(app, 10, 2, {}, failing);
  nimbrel::testing::CountingAllocator counting;
  const std::string path(300, 'p');
  const termio::WriteRequest request =
      *termio::WriteRequest::init(counting, {reinterpret_cast<const std::uint8_t*>(path.data()), path.size()});
  // Switched on only now, because building the surface needs a working allocator.
  failing.failing = true;
  EXPECT_EQ(s.surface->handleMessage(message(MessageTag::pwd_change, {.pwd_change = request})),
            std::unexpected(Error::OutOfMemory));
  EXPECT_EQ(counting.live_bytes, 0u);
  EXPECT_THAT(app.runtime.actionsTagged(NIMBREL_ACTION_PWD), IsEmpty());
}

class TitleMessages : public SurfaceMessages {
 protected:
  explicit TitleMessages(std::vector<std::string_view> arguments) : SurfaceMessages(std::move(arguments)) {}
  // Takes the oldest message from the IO mailbox and returns the bytes it would write, or none if
  // the mailbox is empty. Each call removes one message, so a test must call it once for each
  // report it expects.
  std::optional<std::string> queuedReport() {
    const std::optional<termio::IoMessage> queued = s.surface->io_mailbox.pop();
    if (!queued) return std::nullopt;
    std::string bytes;
    switch (queued->tag()) {
      case termio::IoMessage::Tag::write_small:
        bytes.assign(reinterpret_cast<const char*>(queued->write_small.data.data()), queued->write_small.len);
        break;
      case termio::IoMessage::Tag::write_alloc:
        bytes.assign(reinterpret_cast<const char*>(queued->write_alloc.data), queued->write_alloc.len);
        break;
      default:
        ADD_FAILURE() << "not a write";
    }
    // A popped message belongs to the caller, and a write_alloc message holds memory of its own.
    // The bytes are copied first because the data may be gone after this.
    termio::dispose(*queued);
    return bytes;
  }
  SurfaceMessage title(std::string_view text) {
    return message(MessageTag::set_title, {.set_title = buffer<256>(text)});
  }
};

// TEST_F builds its fixture without arguments, so each set of options needs a type of its own.
struct ReportedTitles : TitleMessages {
  ReportedTitles() : TitleMessages({"--title-report=true"}) {}
};
struct FixedTitle : TitleMessages {
  FixedTitle() : TitleMessages({"--title-report=true", "--title=fixed"}) {}
};
struct UnreportedTitles : TitleMessages {
  UnreportedTitles() : TitleMessages({}) {}
};

// The application gets the title as the program sent it, while the report drops control bytes.
// Only the escape byte goes: "vim \x1b[31m main.c" is reported as "vim [31m main.c". Left in, it
// would start a new sequence in the middle of the report.
TEST_F(ReportedTitles, AreTheLastTitleRaisedWithoutControls) {
  handle(message(MessageTag::report_title));
  EXPECT_EQ(queuedReport(), "\x1b]l\x1b\\") << "no title yet";
  handle(title("vim \x1b[31m main.c"));
  EXPECT_THAT(app.runtime.actionsTagged(NIMBREL_ACTION_SET_TITLE).at(0).texts, ElementsAre("vim \x1b[31m main.c"));
  handle(message(MessageTag::report_title));
  EXPECT_EQ(queuedReport(), "\x1b]lvim [31m main.c\x1b\\");
  // Set after two successful reports, so that only read-only mode can explain the empty mailbox.
  s.surface->readonly = true;
  handle(message(MessageTag::report_title));
  EXPECT_EQ(queuedReport(), std::nullopt) << "nothing is written in read-only mode";
}

// With a configured title the program's title is dropped. The request is still answered, but with
// an empty title: neither "fixed" nor the program's text appears in it.
TEST_F(FixedTitle, IsNeitherChangedNorReported) {
  handle(title("from the program"));
  EXPECT_EQ(raised(NIMBREL_ACTION_SET_TITLE), 0u);
  handle(message(MessageTag::report_title));
  EXPECT_EQ(queuedReport(), "\x1b]l\x1b\\");
}

// Only the request for a report is refused and logged. The single expected line also shows that
// setting the title logs nothing.
TEST_F(UnreportedTitles, AreRefusedWithALogLine) {
  LogCapture log;
  handle(title("x"));
  handle(message(MessageTag::report_title));
  EXPECT_EQ(queuedReport(), std::nullopt);
  EXPECT_THAT(log.lines(), ElementsAre("info(surface): report_title requested, but disabled via config"));
}

// The cases fix which rule wins. Read-only asks even when the option is "false" and the child has
// exited; an exited child closes without asking even under "always". Under "true" the answer
// depends on the shell's OSC 133 marks: after A (prompt) or B (input) closing is quiet, after C
// (output) or with no mark it asks. The alternate screen asks although a prompt was marked before
// it was entered.
TEST(CloseSurface, AsksForConfirmationAsTheSurfaceStands) {
  const struct {
    const char* reason;
    const char* confirm;
    std::string_view fed;
    bool readonly;
    bool exited;
    bool needs_confirm;
  } cases[] = {
      {"read-only, even after the child exited", "false", "", true, true, true},
      {"the child exited", "always", "", false, true, false},
      {"always", "always", "\x1b]133;A\x07$ ", false, false, true},
      {"never", "false", "", false, false, false},
      {"a program runs", "true", "output", false, false, true},
      {"the alternate screen", "true", "\x1b]133;A\x07$ \x1b[?1049h", false, false, true},
      {"at a prompt", "true", "\x1b]133;A\x07$ ", false, false, false},
      {"on the input", "true", "\x1b]133;A\x07$ \x1b]133;B\x07ls", false, false, false},
      {"the command's output", "true", "\x1b]133;A\x07$ \x1b]133;B\x07ls\x1b]133;C\x07\r\nfile", false, false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    TestSurface s(20, 4, {fmt::format("--confirm-close-surface={}", c.confirm)});
    s.feed(c.fed);
    s.surface->readonly = c.readonly;
    s.surface->child_exited = c.exited;
    ASSERT_TRUE(s.surface->handleMessage(message(MessageTag::close)));
    // Each close request records whether confirmation is wanted, so this checks both the answer
    // and that there was just one request.
    EXPECT_THAT(s.runtime.close_requests, ElementsAre(c.needs_confirm));
  }
}

// An embedder may leave out the close callback. Closing then does nothing beyond this log line,
// and must not call through the null pointer.
TEST(CloseSurface, WithoutTheCallbackIsLogged) {
  TestSurface s(20, 4);
  s.surface->app.options.close_surface_cb = nullptr;
  LogCapture log;
  s.surface->close();
  EXPECT_THAT(log.lines(), ElementsAre("info(embedded_window): runtime embedder does not support closing a surface"));
}

SurfaceMessage childExited(std::uint32_t code, std::uint64_t runtime_ms) {
  return message(MessageTag::child_exited, {.child_exited = {.exit_code = code, .runtime_ms = runtime_ms}});
}

// The limit is inclusive: with 250 configured, a run of 250 ms is abnormal and one of 251 ms is
// normal. An abnormal exit leaves the surface open. After a normal one the surface closes unless
// it is told to wait, and an application that handles the action replaces the notice but does not
// change whether the surface closes.
TEST(ChildExit, ClosesOrWaitsAsConfigured) {
  const struct {
    const char* reason;
    std::uint64_t runtime_ms;
    bool wait_after_command;
    bool handled;
    bool notice;
    bool closed;
  } cases[] = {
      {"abnormal: stays open", 250, false, false, false, false},
      {"abnormal and handled", 100, false, true, false, false},
      {"normal: notice, then closed", 251, false, false, true, true},
      {"normal, waiting", 251, true, false, true, false},
      {"normal and handled", 251, false, true, false, true},
      {"normal, handled and waiting", 251, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    TestSurface s(60, 4, {"--abnormal-command-exit-runtime=250",
                          fmt::format("--wait-after-command={}", c.wait_after_command)});
    // The test runtime's answer to the action: true means that the application shows the exit
    // itself.
    s.runtime.answers[NIMBREL_ACTION_SHOW_CHILD_EXITED] = c.handled;
    s.feed("$ exit");
    LogCapture log;
    ASSERT_TRUE(s.surface->handleMessage(childExited(3, c.runtime_ms)));
    EXPECT_TRUE(s.surface->child_exited);
    const std::vector<RecordedAction> shown = s.runtime.actionsTagged(NIMBREL_ACTION_SHOW_CHILD_EXITED);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].action.action.show_child_exited.exit_code, 3u);
    EXPECT_EQ(shown[0].action.action.show_child_exited.runtime_ms, c.runtime_ms);
    // "$ exit" leaves the cursor on row 0, and the one-line notice moves it to row 1. An unhandled
    // abnormal exit writes a longer report that ends further down, so it does not count as a
    // notice here.
    EXPECT_EQ(s.surface->terminal.screen().cursor.y == 1, c.notice);
    // A request of `false` closes without confirmation, since the child is already marked as
    // exited when the request is made.
    EXPECT_EQ(s.runtime.close_requests, c.closed ? std::vector<bool>{false} : std::vector<bool>{});
    // The warning is logged even when the application handled the exit, as in the 100 ms case.
    if (c.runtime_ms <= 250) {
      EXPECT_THAT(log.lines(), ElementsAre("warning(surface): abnormal process exit detected, showing error message"));
    }
  }
}

TEST(ChildExit, NoticeLetsAnyKeyThrough) {
  TestSurface s(60, 4, {"--wait-after-command=true"});
  // Leaves the terminal as a program might: kitty keyboard flags pushed, and the keyboard locked
  // by mode 2. Both have to be undone by the notice, or the key press it asks for could be encoded
  // differently or ignored.
  s.feed("$ exit\x1b[>5u\x1b[2h");
  ASSERT_TRUE(s.surface->handleMessage(childExited(0, 5000)));
  terminal::formatter::ScreenFormatter formatter;
  formatter.screen = &s.screen();
  input::testing::StringWriter out;
  ASSERT_TRUE(formatter.format(out));
  EXPECT_EQ(out.text, "$ exit\nProcess exited. Press any key to close the terminal.");
  EXPECT_FALSE(s.surface->terminal.modes.get(terminal::Mode::disable_keyboard));
  EXPECT_FALSE(s.surface->terminal.modes.get(terminal::Mode::cursor_visible));
  EXPECT_EQ(s.screen().kitty_keyboard.current(), 0);
}


// The style of the cell at column x, row y of the screen.
terminal::Style styleAt(TestSurface& s, std::uint16_t x, std::uint32_t y) {
  // The point must exist on the screen, as the pin is used unchecked. It names a page and a row
  // within that page, which is why the row is then looked up with pin.y and not with y.
  const terminal::Pin pin = *s.screen().pages.pin({terminal::point::Tag::screen, x, y});
  const terminal::Page& page = pin.node->page;
  const terminal::Cell& cell = page.getCells(page.getRow(pin.y))[x];
  // Style 0 is the default style and has no entry in the page's table, so it must not be looked up
  // there.
  return cell.styleId() == 0 ? terminal::Style{} : page.styles.get(page.memory.data(), cell.styleId());
}

std::string plainText(TestSurface& s) {
  terminal::formatter::ScreenFormatter formatter;
  formatter.screen = &s.screen();
  input::testing::StringWriter out;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(formatter.format(out));
  return out.text;
}

// Repeats a whole string, as the rule's character takes several bytes in UTF-8 and std::string's
// fill constructor repeats only a single char.
std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The report starts at the top of an empty screen, but on a new row below text the program left.
// Without a command its place stays blank. Direct arguments keep their double space, while a shell
// command line is split into words and joined by single spaces, with the quotes kept: "nosuch 'a
// b'  c" becomes "nosuch 'a b' c".
TEST(ChildExit, AFailedStartIsReportedInTheTerminal) {
  // 50 characters, the width of the surface, so the rule fills one row exactly without wrapping.
  const std::string rule = repeated("\u2501", 50);
  const struct {
    const char* reason;
    const char* command;
    const char* fed;
    std::string expected;
  } cases[] = {
      {"no command, empty screen", nullptr, "",
       rule + "\n\nNimbrel failed to launch the requested command:\n\n\n\nRuntime: 17 ms\n\n"
              "Press any key to close the window."},
      {"direct arguments below the program's text", "--command=direct:/usr/bin/nosuch -x  y",
       "\x1b[1;31mcannot exec",
       "cannot exec\n" + rule + "\n\nNimbrel failed to launch the requested command:\n\n/usr/bin/nosuch -x  y\n\n"
                                "Runtime: 17 ms\n\nPress any key to close the window."},
      {"a command line's words, spaced singly", "--command=shell:nosuch 'a b'  c", "",
       rule + "\n\nNimbrel failed to launch the requested command:\n\nnosuch 'a b' c\n\nRuntime: 17 ms\n\n"
              "Press any key to close the window."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Waiting is turned off so that a surface still open afterwards is due to the failed start and
    // not to this option.
    std::vector<std::string_view> arguments{"--abnormal-command-exit-runtime=250", "--wait-after-command=false"};
    if (c.command != nullptr) arguments.push_back(c.command);
    TestSurface s(50, 12, arguments);
    s.feed(c.fed);
    ASSERT_TRUE(s.surface->handleMessage(childExited(1, 17)));
    EXPECT_EQ(plainText(s), c.expected);
    EXPECT_FALSE(s.surface->terminal.modes.get(terminal::Mode::cursor_visible));
    EXPECT_THAT(s.runtime.close_requests, IsEmpty()) << "a failed start never closes the surface by itself";
  }
}

TEST(ChildExit, FailureReportColoursTheHeadingAndTheRunTimeOnly) {
  TestSurface s(50, 12, {"--command=direct:nosuch"});
  // Leaves underline switched on and text on row 0. The report therefore starts on row 1, and its
  // first cell shows whether the program's style leaks into it.
  s.feed("\x1b[4mx");
  ASSERT_TRUE(s.surface->handleMessage(childExited(1, 3)));
  using Color = terminal::Style::Color;
  const auto flagged = [](Color fg, bool bold) {
    terminal::Style style;
    style.fg_color = fg;
    style.flags.set(terminal::Style::Flag::bold, bold);
    return style;
  };
  // Rows follow from the report's layout below the "x": rule on 1, heading on 3, command on 5, run
  // time on 7, closing line on 9. "Runtime: " is nine characters long, so column 9 holds the first
  // digit.
  const struct {
    std::uint16_t x;
    std::uint32_t y;
    terminal::Style style;
  } cells[] = {
      {0, 1, {}},                                   // the rule: the program's underline is gone
      {0, 3, flagged(Color::fromPalette(9), true)}, // the heading
      {0, 5, {}},                                   // the command
      {0, 7, {}},                                   // "Runtime: "
      {9, 7, flagged(Color::fromPalette(1), false)},  // the run time
      {0, 9, {}},
  };
  for (const auto& cell : cells) {
    SCOPED_TRACE(fmt::format("{},{}", cell.x, cell.y));
    EXPECT_EQ(styleAt(s, cell.x, cell.y), cell.style);
  }
}

// Running out of memory while writing the report is not an error of the message: handleMessage
// still succeeds, and the failure appears only as a second log line after the usual warning.
TEST(ChildExit, AFailureReportThatCannotBeWrittenIsLogged) {
  SwitchedAllocator allocator;
  TestSurface s(50, 12, {"--command=shell:nosuch"}, allocator);
  allocator.failing = true;
  LogCapture log;
  EXPECT_TRUE(s.surface->handleMessage(childExited(1, 3)));
  allocator.failing = false;
  EXPECT_THAT(log.lines(), ElementsAre("warning(surface): abnormal process exit detected, showing error message",
                                       "error(surface): error handling abnormal child exit err=error.OutOfMemory"));
}

// Tells whether a wakeup is pending. The zero timeout makes poll return at once, so a missing
// wakeup gives false and does not hang the test. The wakeup is left pending; the caller has to
// drain it.
bool readable(const platform::Async& async) {
  pollfd watched{.fd = async.fd(), .events = POLLIN, .revents = 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

TEST_F(SurfaceMessages, PasswordInputTogglesSecureInputAndRedrawsOnChangesOnly) {
  // Gives the surface a wakeup the test can watch, since a requested redraw is visible here only
  // as a signal on it.
  s.surface->renderer_wakeup = *platform::Async::init();
  // The first step sends the value that already holds and the third repeats the second, so neither
  // may raise an action or ask for a redraw. The list of actions grows over the steps, which would
  // expose a repeated one.
  const struct {
    bool payload;
    std::vector<nimbrel_action_secure_input_e> raised;  // since the start
    bool redrawn;
  } steps[] = {
      {false, {}, false},
      {true, {NIMBREL_SECURE_INPUT_ON}, true},
      {true, {NIMBREL_SECURE_INPUT_ON}, false},
      {false, {NIMBREL_SECURE_INPUT_ON, NIMBREL_SECURE_INPUT_OFF}, true},
  };
  for (const auto& step : steps) {
    handle(message(MessageTag::password_input, {.password_input = step.payload}));
    EXPECT_EQ(s.surface->terminal.flags.password_input, step.payload);
    std::vector<nimbrel_action_secure_input_e> raised;
    for (const RecordedAction& action : app.runtime.actionsTagged(NIMBREL_ACTION_SECURE_INPUT)) {
      raised.push_back(nimbrel_action_secure_input_e(action.action.action.secure_input));
    }
    EXPECT_EQ(raised, step.raised);
    EXPECT_EQ(readable(*s.surface->renderer_wakeup), step.redrawn);
    // Takes away this step's signal; otherwise the next step would look redrawn without having
    // asked for it.
    s.surface->renderer_wakeup->drain();
  }
}

// A surface of 10 × 4 cells of 10 × 20 pixels that showed "line0" to
// "line9", pressed on the third cell of "line7" (screen row 7).
struct ScrollingSurface {
  // Ten lines on four rows leave screen rows 6 to 9 in view, so viewport row 1 is screen row 7.
  // There is no line break after "line9", as that would scroll one row further and shift all these
  // numbers.
  ScrollingSurface() {
    s.surface->size = {.screen_width = 100, .screen_height = 80, .cell_width = 10, .cell_height = 20};
    for (int i = 0; i < 10; ++i) s.feed(fmt::format("{}line{}", i == 0 ? "" : "\r\n", i));
    EXPECT_TRUE(s.surface->mouse.setClickPin(s.at(2, 1)));
    // Pixel 25 lies in the middle of the third cell, which spans 20 to 29, and so agrees with the
    // pin set above.
    s.surface->mouse.click_x = 25;
  }
  // Rows are counted from the top of the scrollback, so a line keeps its number while the viewport
  // moves over it.
  std::uint32_t screenRow(const terminal::Pin& pin) {
    return s.screen().pages.pointFromPin(terminal::point::Tag::screen, pin)->y;
  }
  std::uint32_t viewportTop() { return screenRow(s.screen().pages.topLeftPin(terminal::point::Tag::viewport)); }

  TestSurface s{10, 4};
};

// A tick scrolls only while the timer is active and a button is held on the screen being shown.
// Above the surface the top goes from 6 to 5 and the selection ends on that top row. In the case
// below it the viewport starts at 3 and moves to 4, and a pointer at 200 pixels, past the height
// of 80, counts as the last visible row, 4 + 3 = 7.
TEST(SelectionScrollTick, ScrollsOneRowTowardsThePointerAndDragsTheSelection) {
  using Screen = terminal::ScreenKey;
  const struct {
    const char* reason;
    bool active;
    std::uint8_t clicks;
    Screen clicked_on;
    std::int64_t scrolled_before;  // rows the viewport was moved first
    terminal::Coordinate::Surface pointer;
    std::uint32_t viewport_top;
    std::optional<std::uint32_t> selection_end_row;
    bool stop_sent;
  } cases[] = {
      {"the timer stopped", false, 1, Screen::primary, 0, {55, -5}, 6, std::nullopt, false},
      {"no click counted", true, 0, Screen::primary, 0, {55, -5}, 6, std::nullopt, false},
      {"above the surface: one row up", true, 1, Screen::primary, 0, {55, -5}, 5, 5, false},
      {"below the surface: one row down", true, 2, Screen::primary, -3, {55, 200}, 4, 7, false},
      {"pressed on the other screen: the timer is stopped", true, 1, Screen::alternate, 0, {55, -5}, 6,
       std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ScrollingSurface f;
    CoreSurface& surface = *f.s.surface;
    surface.renderer_wakeup = *platform::Async::init();
    f.s.screen().scroll(terminal::scroll::DeltaRow{.rows = c.scrolled_before});
    surface.mouse.left_click_count = c.clicks;
    surface.mouse.left_click_screen = c.clicked_on;
    surface.mouse.position = c.pointer;
    ASSERT_TRUE(surface.handleMessage(
        message(MessageTag::selection_scroll_tick, {.selection_scroll_tick = c.active})));
    // The flag follows the message even where the tick does nothing else. When the press was on
    // the other screen it stays true although a stop has been sent.
    EXPECT_EQ(surface.selection_scroll_active, c.active);
    EXPECT_EQ(f.viewportTop(), c.viewport_top);
    const std::optional<terminal::Selection>& selection = f.s.screen().selection();
    ASSERT_EQ(selection.has_value(), c.selection_end_row.has_value());
    if (selection) {
      EXPECT_EQ(f.screenRow(selection->start()), 7u) << "the selection starts where the button went down";
      EXPECT_EQ(f.screenRow(selection->end()), *c.selection_end_row);
    }
    // A redraw is requested just in the cases where the tick scrolled and dragged the selection;
    // ignored ticks leave the renderer alone.
    EXPECT_EQ(readable(*surface.renderer_wakeup), selection.has_value());
    // The surface does not stop the timer itself but sends a selection_scroll message with start
    // unset. An inactive tick or a missing click sends none.
    const std::optional<termio::IoMessage> sent = surface.io_mailbox.pop();
    ASSERT_EQ(sent.has_value(), c.stop_sent);
    if (sent) {
      EXPECT_EQ(sent->tag(), termio::IoMessage::Tag::selection_scroll);
      EXPECT_FALSE(sent->selection_scroll.start);
    }
  }
}

}  // namespace
}  // namespace nimbrel::surface
