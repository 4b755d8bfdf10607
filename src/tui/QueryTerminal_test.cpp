#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "platform/Futex.h"
#include "platform/TestEnvironment.h"
#include "support/PtyTerminal.h"
#include "tui/InputParser.h"
#include "tui/Loop.h"
#include "tui/TestFlushingWriter.h"
#include "tui/Tty.h"
#include "tui/Ui.h"

namespace nimbrel::tui {
namespace {

using nimbrel::testing::PtyTerminal;
using platform::testing::TestEnvironment;
using Variables = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view batch =
    "\x1b[?1016$p\x1b[?2027$p\x1b[?2031$p\x1b[?2048h\x1b[H\x1b]66;w=1; \x1b\\\x1b[6n\x1b[H\x1b]66;s=2; \x1b\\"
    "\x1b[> q\x1b[6n\x1b[>0q\x1b[?u\x1b_Gi=1,a=q\x1b\\\x1b[c";
constexpr std::string_view da1_answer = "\x1b[?62;22c";

using TestEvent = std::variant<KeyPress, Mouse, ColorScheme, Winsize>;

std::string describe(const Ui& ui) {
  const Caps& caps = ui.input.caps;
  const auto width = caps.width_method.load();
  return fmt::format(
      "width={} screen={} sgr={} kitty={} pixels={} scheme={} explicit={} scaled={} cursors={} graphics={} pushed={}",
      width == WidthMethod::unicode ? "unicode" : width == WidthMethod::wcwidth ? "wcwidth" : "no_zwj",
      ui.screen.width_method == width ? "same" : "differs", ui.sgr == SgrForm::legacy ? "legacy" : "standard",
      int(caps.kitty_keyboard.load()), int(caps.sgr_pixels.load()), int(caps.color_scheme_updates.load()),
      int(caps.explicit_width.load()), int(caps.scaled_text.load()), int(caps.multi_cursor.load()),
      int(caps.kitty_graphics.load()), int(ui.state.kitty_keyboard));
}

constexpr std::string_view nothing =
    "width=wcwidth screen=same sgr=standard kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 pushed=0";

// A terminal on the other side of a pty, answering the batch with
// `answers`; the child queries it with the reader thread running and
// reports what it learned and how long the wait took.
struct Played {
  std::string written;  // what the child wrote from the end of the batch to its report
  std::string report;
  std::chrono::milliseconds waited;
};

Played playTerminal(std::string_view answers, std::uint8_t kitty_flags = 1) {
  PtyTerminal terminal;
  terminal.start([kitty_flags] {
    char buffer[4096];
    Result<Tty> tty = Tty::init(buffer);
    if (!tty) return 2;
    Loop<TestEvent> loop(tty->descriptor());
    InputParser parser;
    if (!loop.start(theme_browser_events, parser, heapAllocator())) return 3;
    Ui ui(loop.state);
    ui.kitty_keyboard_flags = kitty_flags;
    const TestEnvironment environment;
    const auto started = std::chrono::steady_clock::now();
    if (!ui.queryTerminal(tty->writer, environment)) return 4;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const std::string report = fmt::format("report {} {}\n", waited.count(), describe(ui));
    (void)tty->writer.write(report);
    (void)tty->writer.flush();
    loop.stop();
    tty->deinit();
    return 0;
  });
  Played played;
  EXPECT_EQ(terminal.waitFor("\x1b[c"), batch);
  terminal.type(answers);
  std::string rest = terminal.waitFor("\n");
  EXPECT_EQ(terminal.finish(), 0);
  const std::size_t report = rest.find("report ");
  EXPECT_NE(report, std::string::npos) << rest;
  if (report == std::string::npos) return played;
  played.written = rest.substr(0, report);
  const std::size_t space = rest.find(' ', report + 7);
  played.waited = std::chrono::milliseconds(std::stoi(rest.substr(report + 7, space - report - 7)));
  played.report = rest.substr(space + 1, rest.size() - space - 2);
  return played;
}

TEST(QueryTerminal, WithoutAnyAnswerGivesUpAfterOneSecond) {
  const Played played = playTerminal("");
  EXPECT_GE(played.waited, std::chrono::milliseconds(950));
  EXPECT_LT(played.waited, std::chrono::milliseconds(1900));
  EXPECT_EQ(played.report, nothing);
  EXPECT_EQ(played.written, "");
}

struct AnswerCase {
  const char* name;
  std::string answers;
  std::string report;
  std::string written;
  std::uint8_t kitty_flags = 1;
};

TEST(QueryTerminal, AnswersSwitchOnWhatTheyAnnounce) {
  const AnswerCase cases[] = {
      {"device attributes only", std::string(da1_answer), std::string(nothing), ""},
      {"grapheme clustering known", "\x1b[?2027;1$y" + std::string(da1_answer),
       "width=unicode screen=same sgr=standard kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       "\x1b[?2027h"},
      {"colour-scheme reports permanently reset", "\x1b[?2031;4$y\x1b[?1016;4$y" + std::string(da1_answer),
       std::string(nothing), ""},
      {"pixel mouse and colour-scheme reports set", "\x1b[?2031;2$y\x1b[?1016;3$y" + std::string(da1_answer),
       "width=wcwidth screen=same sgr=standard kitty=0 pixels=1 scheme=1 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       ""},
      {"explicit widths honoured", "\x1b[?2027;1$y\x1b[1;2R\x1b[1;3R" + std::string(da1_answer),
       "width=unicode screen=same sgr=standard kitty=0 pixels=0 scheme=0 explicit=1 scaled=1 cursors=0 graphics=0 "
       "pushed=0",
       ""},
      {"kitty keyboard flags pushed", "\x1b[?0u" + std::string(da1_answer),
       "width=wcwidth screen=same sgr=standard kitty=1 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=1",
       "\x1b[>31u", 31},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Played played = playTerminal(c.answers, c.kitty_flags);
    EXPECT_LT(played.waited, std::chrono::milliseconds(500));
    EXPECT_EQ(played.report, c.report);
    EXPECT_EQ(played.written, c.written);
  }
}

// Stands in for the terminal and its reader: the flush that sends the
// batch is answered at once by `answer`, which ends the wait.
class AnsweringWriter final : public FlushingWriter {
 public:
  AnsweringWriter(InputState& input, std::function<void(Caps&)> answer) : input_(input), answer_(std::move(answer)) {}

  Result<void> write(std::string_view bytes) noexcept override { return recording.write(bytes); }
  Result<void> flush() noexcept override {
    if (recording.recorded.ends_with("\x1b[c")) {
      answer_(input_.caps);
      input_.queries_done.store(true);
      input_.query_futex.store(1);
      platform::wakeAllOnWord(input_.query_futex);
    }
    return recording.flush();
  }

  testing::RecordingWriter recording;

 private:
  InputState& input_;
  std::function<void(Caps&)> answer_;
};

TEST(QueryTerminal, EnvironmentOverridesApplyInOrder) {
  const auto kitty = [](Caps& caps) { caps.kitty_keyboard.store(true); };
  const auto unicode = [](Caps& caps) { caps.width_method.store(WidthMethod::unicode); };
  const auto none = [](Caps&) {};
  struct Case {
    Variables variables;
    std::function<void(Caps&)> answer;
    std::string report;
    std::string after_batch;
  };
  const Case cases[] = {
      {{{"VHS_RECORD", ""}},
       [&](Caps& caps) {
         kitty(caps);
         unicode(caps);
       },
       "width=wcwidth screen=same sgr=legacy kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       "|"},
      {{{"TERMUX_VERSION", "0.118"}}, none,
       "width=wcwidth screen=same sgr=legacy kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       "|"},
      {{{"TERM_PROGRAM", "vscode"}}, none,
       "width=wcwidth screen=same sgr=legacy kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       "|"},
      {{{"TERM_PROGRAM", "vscode-insiders"}}, none, std::string(nothing), "|"},
      {{{"VAXIS_FORCE_LEGACY_SGR", ""}}, kitty,
       "width=wcwidth screen=same sgr=legacy kitty=1 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=1",
       "\x1b[>1u||"},
      {{{"VAXIS_FORCE_WCWIDTH", "1"}}, unicode, std::string(nothing), "|"},
      {{{"VAXIS_FORCE_UNICODE", ""}}, none,
       "width=unicode screen=same sgr=standard kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       "\x1b[?2027h|"},
      {{{"VAXIS_FORCE_WCWIDTH", ""}, {"VAXIS_FORCE_UNICODE", ""}}, none,
       "width=unicode screen=same sgr=standard kitty=0 pixels=0 scheme=0 explicit=0 scaled=0 cursors=0 graphics=0 "
       "pushed=0",
       "\x1b[?2027h|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    InputState input;
    Ui ui(input);
    AnsweringWriter writer(input, c.answer);
    TestEnvironment environment;
    environment.variables = c.variables;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(ui.queryTerminal(writer, environment));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(describe(ui), c.report);
    EXPECT_EQ(writer.recording.recorded, std::string(batch) + "|" + c.after_batch);
    EXPECT_TRUE(input.queries_done);
  }
}

TEST(QueryTerminal, AFailedBatchIsReturnedAndLeavesKeysAlone) {
  for (const std::size_t failing : {1, 2}) {
    InputState input;
    Ui ui(input);
    testing::RecordingWriter writer(failing);
    const Result<void> result = ui.queryTerminal(writer, TestEnvironment{});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Error::WriteFailed);
    EXPECT_TRUE(input.queries_done);
  }
}

TEST(ModeRequests, MouseModesFollowThePixelCapability) {
  struct Case {
    bool sgr_pixels;
    bool on;
    std::string bytes;
    bool mouse;
    bool pixel_mouse;
  };
  const Case cases[] = {
      {false, true, "\x1b[?1002;1003;1004;1006h|", true, false},
      {true, true, "\x1b[?1002;1003;1004;1016h|", true, true},
      {true, false, "\x1b[?1002;1003;1004;1006;1016l|", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    InputState input;
    input.caps.sgr_pixels = c.sgr_pixels;
    Ui ui(input);
    testing::RecordingWriter writer;
    ASSERT_TRUE(ui.setMouseMode(writer, c.on));
    EXPECT_EQ(writer.recorded, c.bytes);
    EXPECT_EQ(ui.state.mouse, c.mouse);
    EXPECT_EQ(input.pixel_mouse.load(), c.pixel_mouse);
  }
}

TEST(ModeRequests, ColorSchemeFlagIsSetOnlyAfterAGoodFlush) {
  InputState input;
  Ui ui(input);
  testing::RecordingWriter writer;
  ASSERT_TRUE(ui.subscribeToColorSchemeUpdates(writer));
  EXPECT_EQ(writer.recorded, "\x1b[?996n\x1b[?2031h|");
  EXPECT_TRUE(ui.state.color_scheme_updates);

  Ui failing_ui(input);
  testing::RecordingWriter failing(2);
  EXPECT_FALSE(failing_ui.subscribeToColorSchemeUpdates(failing));
  EXPECT_FALSE(failing_ui.state.color_scheme_updates);
}

}  // namespace
}  // namespace nimbrel::tui
