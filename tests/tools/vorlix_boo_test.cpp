// The boo action through the built program on a tmux pane: where the
// animation stands, the message on a small pane, the keys that end it and
// the terminal it leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TmuxPane.h"
#include "VorlixRun.h"
#include "cli/BooFrames.h"

namespace {

using nimbrel::tools::testing::TmuxPane;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::withTerminalRecorded;
using ::testing::HasSubstr;

using Characters = std::vector<std::string>;

// The UTF-8 characters of `text`, one per cell.
Characters charactersOf(std::string_view text) {
  // A character is its lead byte plus the bytes after it whose top two bits are 10, so C3 A9
  // becomes one entry of two bytes. Length starts at 1, so the scan moves on even over a stray
  // continuation byte.
  Characters characters;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
    characters.emplace_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

// Each frame as it shows: 41 lines of 100 characters, the markup gone.
std::vector<std::vector<Characters>> shownFrames() {
  auto frames = nimbrel::cli::boo::Frames::inflate(nimbrel::heapAllocator());
  EXPECT_TRUE(frames);
  std::vector<std::vector<Characters>> shown;
  // A failed inflate gives an empty list, because an ASSERT cannot return from a function with a
  // result. The test's check on the frame count stops it then.
  if (!frames) return shown;
  for (const std::string_view frame : frames->frames()) {
    // The frame starts with one empty line, so lines.back() is valid before the first newline.
    std::vector<Characters>& lines = shown.emplace_back(1);
    bool in_tag = false;
    for (const std::string& character : charactersOf(frame)) {
      if (character == "\n") {
        lines.emplace_back();
      } else if (character == "<" || character == ">") {
        // Both brackets are dropped, and only the opening one starts a tag. Newlines are tested
        // first, so they split lines even inside a tag.
        in_tag = character == "<";
      } else if (!in_tag) {
        lines.back().push_back(character);
      }
    }
    // A newline at the end of the frame opens a line that holds nothing; dropping it keeps the
    // line count at the visible rows.
    if (lines.back().empty()) lines.pop_back();
  }
  return shown;
}

class VorlixBooOnTmux : public ::testing::Test {
 protected:
  // Starts the animation on a pane of `cols` x `rows`, with the terminal's
  // settings written down before and after and the exit status kept.
  void start(int cols, int rows) {
    ASSERT_TRUE(tmux.start(withTerminalRecorded(home.command("+boo", {}), file("stty-before"), file("stty-after"),
                                                file("status")),
                           cols, rows));
  }

  std::string file(const std::string& name) const { return home.directory / name; }

  std::vector<Characters> paneLines() const {
    std::vector<Characters> lines;
    const std::string text = tmux.capture();
    for (std::size_t at = 0; at < text.size();) {
      // Without a final newline find gives npos, which min cuts to the text's end; at then passes
      // the size and the loop stops.
      const std::size_t end = std::min(text.find('\n', at), text.size());
      lines.push_back(charactersOf(std::string_view(text).substr(at, end - at)));
      at = end + 1;
    }
    return lines;
  }

  // Whether the pane shows one of the frames whole with its top-left cell
  // at (row, col), and nothing outside it.
  bool showsFrameAt(std::size_t row, std::size_t col) const {
    std::vector<Characters> lines = paneLines();
    // Short lines are padded with blanks up to the frame's right edge, so the column ranges
    // compared below stay in bounds. Longer lines keep their length, so stray text beyond the
    // frame is still seen.
    for (Characters& line : lines) line.resize(std::max<std::size_t>(line.size(), col + 100), " ");
    if (lines.size() < row + 41) return false;
    for (std::size_t r = 0; r < lines.size(); ++r) {
      for (std::size_t c = 0; c < lines[r].size(); ++c) {
        const bool inside = r >= row && r < row + 41 && c >= col && c < col + 100;
        if (!inside && lines[r][c] != " ") return false;
      }
    }
    for (const std::vector<Characters>& frame : frames) {
      // The size is checked first, so that frame[r] is never read past a shorter frame.
      bool same = frame.size() == 41;
      for (std::size_t r = 0; same && r < 41; ++r) {
        same = Characters(lines[row + r].begin() + std::ptrdiff_t(col),
                          lines[row + r].begin() + std::ptrdiff_t(col + 100)) == frame[r];
      }
      if (same) return true;
    }
    return false;
  }

  bool running() const { return !std::filesystem::exists(file("status")); }

  // The order matters: tmux is built from home.directory, and it is destroyed before the home it
  // lives in.
  const VorlixHome home;
  const TmuxPane tmux{home.directory / "tmux", "boo"};
  const std::vector<std::vector<Characters>> frames = shownFrames();
};

TEST_F(VorlixBooOnTmux, PlaysCentredSaysHowLargeTheScreenMustBeAndEndsOnCtrlC) {
  ASSERT_EQ(frames.size(), 235u);
  start(120, 50);
  // The margins are halved and rounded down: (50 - 41) / 2 = 4 rows above and (120 - 100) / 2 = 10
  // columns to the left.
  EXPECT_TRUE(TmuxPane::eventually([&] { return showsFrameAt(4, 10); })) << tmux.capture();

  tmux.sendKeys("q");
  // That nothing happens cannot be polled for, so the key gets a fixed time to take effect.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(running()) << "q does nothing";

  // One column too few with just enough rows, so the width alone brings up the message. Its 34
  // characters get (99 - 34) / 2 = 32 blanks before them, on row 20, the middle of 41.
  tmux.resize(99, 41);
  const std::string message = "Screen must be at least 100w x 41h";
  const std::string centred = std::string((99 - message.size()) / 2, ' ') + message;
  EXPECT_TRUE(TmuxPane::eventually([&] {
    const std::vector<Characters> lines = paneLines();
    for (std::size_t row = 0; row < lines.size(); ++row) {
      const std::string expected = row == 20 ? centred : "";
      std::string shown;
      for (const std::string& character : lines[row]) shown += character;
      if (shown != expected) return false;
    }
    // Fewer lines would pass the loop without row 20 having been compared, as an empty capture
    // would.
    return lines.size() >= 21;
  })) << tmux.capture();

  tmux.resize(120, 50);
  EXPECT_TRUE(TmuxPane::eventually([&] { return showsFrameAt(4, 10); })) << tmux.capture();

  tmux.sendKeys("C-c");
  // The status and the second terminal record are read only after the command has ended.
  ASSERT_TRUE(tmux.waitEnded()) << tmux.capture();
  EXPECT_EQ(nimbrel::testing::readFile(file("status")), "0\n");
  EXPECT_FALSE(tmux.alternateScreenOn());
  EXPECT_THAT(tmux.capture(), HasSubstr("PROMPT>")) << "the primary screen is back";
  EXPECT_EQ(nimbrel::testing::readFile(file("stty-after")), nimbrel::testing::readFile(file("stty-before")));
}

}  // namespace
