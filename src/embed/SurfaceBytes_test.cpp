/*
 * Drives a surface through three byte paths and judges each by what then shows on the screen. A
 * write goes to the child, here mostly cat, and comes back as its output; a feed goes to the
 * terminal as if the child had printed it; a replay does the same for saved output, but without
 * answers or side effects. The effects arrive later, so the tests wait for a marker row sent last
 * before they check what must be absent. Recorded actions and clipboard calls come from the
 * fixture's shared runtime.
 */
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "embed/SurfaceHandle.h"
#include "embed/TestSurface.h"

namespace nimbrel::embed {
namespace {

using termio::testing::eventually;

class EchoSurface : public testing::CatSurface {
 protected:
  // The length goes along with the pointer in all three helpers, so the bytes may hold NULs and
  // may be empty.
  bool write(const std::string& bytes) { return nimbrel_surface_write_raw(surface, bytes.data(), bytes.size()); }
  bool feed(const std::string& bytes) { return nimbrel_surface_feed_output(surface, bytes.data(), bytes.size()); }
  bool replay(const std::string& bytes) { return nimbrel_surface_replay_output(surface, bytes.data(), bytes.size()); }
  std::size_t actionsTagged(nimbrel_action_tag_e tag) { return app.runtime.actionsTagged(tag).size(); }
};

TEST_F(EchoSurface, RawBytesOfEitherSizeReachTheChildInOrder) {
  const std::string inline_line = std::string(37, 'a') + "\n";  // 38 bytes
  const std::string copied_line = std::string(38, 'b') + "\n";  // 39 bytes
  // Pins the two lines to either side of the limit: 37 letters and a line feed make 38 bytes,
  // which just fit a small write, and the next line is one byte over. If the limit moves, this
  // stops the test before it checks the same path twice.
  ASSERT_EQ(inline_line.size(), termio::IoMessage::max_small_write);
  EXPECT_TRUE(write(inline_line));
  EXPECT_TRUE(write(copied_line));
  // An empty write counts as a success and must not disturb the order of its neighbours.
  EXPECT_TRUE(write(""));
  EXPECT_TRUE(write("\x1b[201~end\n")) << "a paste end goes through unchanged";
  // Sent last, so once it shows, the two long lines before it have come through as well and the
  // screen can be read once.
  EXPECT_TRUE(showsRow("end"));
  const std::u32string text = screenText();
  const std::size_t a = text.find(std::u32string(37, U'a'));
  const std::size_t b = text.find(std::u32string(38, U'b'));
  ASSERT_NE(a, std::u32string::npos);
  ASSERT_NE(b, std::u32string::npos);
  EXPECT_LT(a, b);
}

TEST_F(EchoSurface, AReadOnlySurfaceWritesNothingYetShowsFedBytes) {
  SurfaceHandle::of(surface).core->readonly = true;
  EXPECT_TRUE(write("dropped\n"));
  // With its line feed this is 61 bytes, over the 38 of a small write, so both message sizes are
  // tried against the read-only state. Both writes still report success.
  EXPECT_TRUE(write(std::string(60, 'd') + "\n"));
  EXPECT_TRUE(feed("fed\r\n"));
  EXPECT_TRUE(feed(""));
  EXPECT_TRUE(showsRow("fed"));
  SurfaceHandle::of(surface).core->readonly = false;
  // Written once the surface takes input again. Had the earlier lines been held back rather than
  // dropped, they would reach cat ahead of this one, so its row makes the two absence checks below
  // meaningful.
  EXPECT_TRUE(write("after\n"));
  EXPECT_TRUE(showsRow("after"));
  EXPECT_EQ(screenText().find(U"dropped"), std::u32string::npos);
  EXPECT_EQ(screenText().find(U"ddd"), std::u32string::npos);
}

TEST_F(EchoSurface, FedEraseDisplayClearsTheScreen) {
  EXPECT_TRUE(feed("ready\r\n"));
  // The text must be seen first, or the check that it is gone would pass on a screen that never
  // showed it.
  ASSERT_TRUE(showsRow("ready"));
  EXPECT_TRUE(feed("\x1b[2J"));
  EXPECT_TRUE(eventually([&] { return screenText().find(U"ready") == std::u32string::npos; }));
}

// Saved output with what a live program would have had answered or acted
// on: the device attributes and cursor position asked for, a clipboard
// write, a desktop notification, a bell, a title, a folder, a finished
// command and a progress report; it ends inside a title sequence.
constexpr std::string_view shown_part = "\x1b[1;31mold\x1b[0m screen\r\n";
// Nothing in here may leave a mark on the screen: the twin below is never given these bytes, yet
// both screens must end up equal.
constexpr std::string_view queries = "\x1b[c\x1b[6n\x1b]52;c;aGVsbG8=\x07\x1b]9;hello\x07\x07"
                                     "\x1b]2;old title\x07\x1b]7;file://localhost/tmp\x07"
                                     "\x1b]133;A\x07\x1b]133;C\x07\x1b]133;D;1\x07\x1b]9;4;1;50\x07";
// Without a terminator the parser would stay inside the title and take the child's next output as
// part of it, unless the replay closes the sequence itself.
constexpr std::string_view cut_off = "\x1b]2;cut";

TEST_F(EchoSurface, ReplayedOutputShowsAsFedButAnswersAndReportsNothingThenTheChildHasTheScreen) {
  // A twin fed only what shows, as the oracle of the screen.
  nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
  // The twin reports to the same runtime as the fixture's surface, so the zero counts at the end
  // hold for both. It is fed plain text only, to add nothing to them.
  options.userdata = &app.runtime;
  const nimbrel_surface_t twin = nimbrel_surface_new(app.app, &options);
  ASSERT_NE(twin, nullptr);
  const std::string shown = std::string(shown_part) + "tail\r\n";
  ASSERT_TRUE(nimbrel_surface_feed_output(twin, shown.data(), shown.size()));
  ASSERT_TRUE(nimbrel_surface_write_raw(twin, "after\n", 6));
  // Lets the twin reach the typed text before it serves as the measure.
  ASSERT_TRUE(testing::showsRow(app.app, twin, "after"));

  // The queries sit between the two visible parts, so a cursor they moved or a character they
  // printed would shift "tail" and break the comparison.
  EXPECT_TRUE(replay(std::string(shown_part) + std::string(queries) + "tail\r\n" + std::string(cut_off)));
  EXPECT_TRUE(write("after\n"));
  // Had the child been answered, the terminal's echo of the answers would
  // lead the row; had the title swallowed what follows, there were none.
  EXPECT_TRUE(eventually([&] {
    nimbrel_app_tick(app.app);
    // Both screens are read anew on each poll, since the twin may still be receiving cat's copy of
    // the line after its echo.
    return screenText() == testing::screenText(twin);
  }));
  // Compares once more outside the wait, so that a failure prints the two texts and not just a
  // false condition.
  EXPECT_EQ(screenText(), testing::screenText(twin));
  nimbrel_surface_free(twin);

  // By now the text behind the queries is on screen, so they have been parsed and an empty record
  // means they were ignored, not that they are still to come.
  EXPECT_TRUE(app.runtime.writes.empty()) << "the clipboard was written";
  EXPECT_TRUE(app.runtime.reads.empty()) << "the clipboard was read";
  for (const nimbrel_action_tag_e tag :
       {NIMBREL_ACTION_DESKTOP_NOTIFICATION, NIMBREL_ACTION_RING_BELL, NIMBREL_ACTION_SET_TITLE, NIMBREL_ACTION_PWD,
        NIMBREL_ACTION_COMMAND_FINISHED, NIMBREL_ACTION_PROGRESS_REPORT}) {
    EXPECT_EQ(actionsTagged(tag), 0u) << "action " << tag;
  }
  const surface::CoreSurface& core = *SurfaceHandle::of(surface).core;
  EXPECT_TRUE(core.terminal.pwd().empty());
}

// Makes a screen text printable in a failure message: code points below 0x80 stay and others
// become a question mark.
std::string narrow(const std::u32string& text) {
  std::string narrowed;
  for (const char32_t c : text) narrowed += c < 0x80 ? char(c) : '?';
  return narrowed;
}

// A restored pane's new shell may print its prompt before the saved output
// comes: the saved output goes first, the prompt after it.
TEST_F(EchoSurface, WhatTheChildPrintedBeforeAReplayFollowsItOnALineOfItsOwn) {
  // The process id keeps test runs at the same time from sharing a script.
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("early-prompt-" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is run. It prints a prompt without a line feed, then a title, and exec puts cat in the shell's
  // place to echo what is typed.
  std::ofstream(script) << "#!/bin/sh\nprintf 'early-prompt\\033]2;early\\007'\nexec cat\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const std::string command = "direct:" + script.string();
  // Saved output that ends in an old prompt, mid-line, or after a line feed.
  for (const std::string_view saved : {"old 1\r\nold 2\r\n", "old 1\r\nold 2"}) {
    const nimbrel_surface_config_s options = testing::headless(command.c_str());
    const nimbrel_surface_t prompted = nimbrel_surface_new(app.app, &options);
    ASSERT_NE(prompted, nullptr);
    // The prompt must be on screen before the replay, as that is the order under test.
    ASSERT_TRUE(testing::showsRow(app.app, prompted, "early-prompt"));
    ASSERT_TRUE(nimbrel_surface_replay_output(prompted, saved.data(), saved.size()));
    ASSERT_TRUE(nimbrel_surface_write_raw(prompted, "typed\n", 6));
    EXPECT_TRUE(eventually([&] {
      nimbrel_app_tick(app.app);
      // Rows are joined by a bar. Both saved texts must give the same rows: the one without a
      // final line feed gets its line ended, so the prompt starts the third row, the echo of
      // "typed" follows it there and cat's copy takes the row below.
      return testing::screenText(prompted).starts_with(U"old 1|old 2|early-prompttyped|typed|");
    })) << narrow(testing::screenText(prompted));
    nimbrel_surface_free(prompted);
  }
  std::filesystem::remove(script);
}

TEST_F(EchoSurface, AReplayReadsNoImageFileWhichAFeedWouldTakeAndDelete) {
  // The kitty graphics protocol lets a terminal delete a temporary file only if its path holds
  // "tty-graphics-protocol", so the name is part of the test.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tty-graphics-protocol-replay-" + std::to_string(::getpid()));
  const auto transmit = [&] {
    // One pixel of three bytes, matching f=24, s=1 and v=1 below. The explicit length is needed
    // because the zero bytes would end a C string.
    std::ofstream(file, std::ios::binary) << std::string("\xff\x00\x00", 3);
    const std::string path = file.string();
    std::string encoded;
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < path.size(); i += 3) {
      const std::size_t n = std::min<std::size_t>(3, path.size() - i);
      std::uint32_t word = 0;
      // The cast keeps a byte above 0x7f from being sign-extended over the bytes already in the
      // word. Missing bytes of the last group count as zero.
      for (std::size_t k = 0; k < 3; ++k) word = word << 8 | (k < n ? std::uint8_t(path[i + k]) : 0);
      // Base64: n bytes give n + 1 digits and the rest is padding. A last group of just "/" (0x2f)
      // makes the word 0x2f0000, whose top two digits are 11 and 48, so it becomes "Lw==".
      for (std::size_t k = 0; k < 4; ++k) encoded += k <= n ? digits[(word >> (18 - 6 * k)) & 63] : '=';
    }
    return "\x1b_Ga=t,t=t,f=24,s=1,v=1,i=7;" + encoded + "\x1b\\\r\n";
  };
  const auto stored = [&] {
    surface::CoreSurface& core = *SurfaceHandle::of(surface).core;
    const std::lock_guard lock(core.renderer_state_mutex);
    return core.terminal.screen().kitty_images.images().size();
  };

  EXPECT_TRUE(replay(transmit() + "replayed\r\n"));
  // The text behind the image sequence shows that the sequence was passed over, so the two checks
  // below are not made too early.
  ASSERT_TRUE(showsRow("replayed"));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(stored(), 0u);

  // The control: the same sequence, with the file written again, does load and delete it when fed.
  // This proves that the sequence is valid and that the replay made the difference.
  EXPECT_TRUE(feed(transmit() + "fed\r\n"));
  ASSERT_TRUE(showsRow("fed"));
  EXPECT_FALSE(std::filesystem::exists(file)) << "the feed, which reads the file, is no oracle";
  EXPECT_EQ(stored(), 1u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace nimbrel::embed
