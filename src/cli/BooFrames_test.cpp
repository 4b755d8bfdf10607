/*
 * Unpacks the animation in memory and checks the result from both ends. The stored stream is
 * compared byte for byte with the text the generator script prints, and each of its frames is read
 * by a small markup parser here and drawn by the widget, so that two separate readings must agree.
 * Streams packed on the spot by zlib then cover the splitting, damaged input and moves. Counting
 * and failing allocators run alongside, and their live bytes are read once the frames are gone or
 * were refused.
 */
#include "cli/BooFrames.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/Boo.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli::boo {
namespace {

using testing::CountingAllocator;
using testing::FailingAllocator;

constexpr std::size_t frame_count = 235;
// With the 100 columns this gives 41 * 100 = 4100 cells, the size of the widget's cell array.
constexpr std::size_t rows = 41;
constexpr std::size_t columns = 100;

// The frames with the separators between them again.
std::string joined(std::span<const std::string_view> frames) {
  std::string text;
  // One separator fewer than there are frames: "a", "bc", "def" become a, 01, bc, 01, def. No
  // frames and one empty frame both give an empty text, so callers check the count as well.
  for (std::size_t index = 0; index < frames.size(); ++index) {
    if (index != 0) text += '\x01';
    text += frames[index];
  }
  return text;
}

// What the generator prints as the animation's text.
std::string generatorText() {
  // The single quotes keep the shell from splitting a generator path that contains spaces.
  const std::string command = std::string("/usr/bin/python3 '") + NIMBREL_BOO_GENERATOR + "' --text";
  FILE* const pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[65536];
  // The null test comes before the read, so a pipe that did not open gives an empty text. A short
  // read appends just the bytes that arrived.
  for (std::size_t got; pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    text.append(buffer, got);
  }
  // pclose gives the script's wait status, so a script that fails part way is reported here and
  // not only as a difference in the text.
  EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << command;
  return text;
}

// `text` raw-deflated by zlib itself.
std::vector<std::uint8_t> rawDeflate(std::string_view text) {
  z_stream stream{};
  // Negative window bits ask zlib for a bare deflate stream, without its header and checksum.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  // The bound covers the worst case, so the single deflate call below can finish the stream
  // without a loop for more output.
  std::vector<std::uint8_t> out(deflateBound(&stream, uLong(text.size())));
  // zlib declares its input pointer without const but does not write through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A line read on its own terms: its visible characters and its highlighted
// ones, or what is wrong with it.
struct LineReading {
  // Counted in characters, not bytes: the two-byte middle dot adds one.
  std::size_t visible = 0;
  std::size_t highlighted = 0;
  // Empty while the line is well formed; the first fault ends the reading.
  std::string fault;
};

// Takes one tag or one character off the front per round. A line holding "a", an opening tag, two
// middle dots and a closing tag reads as 3 visible and 2 highlighted. Angle brackets outside the
// two known tags count as faults, so a misspelt tag cannot pass as text.
LineReading readLine(std::string_view line) {
  static constexpr std::string_view open = "<span class=\"b\">";
  static constexpr std::string_view close = "</span>";
  LineReading reading;
  bool lit = false;
  while (!line.empty() && reading.fault.empty()) {
    std::size_t taken = 1;
    if (line.starts_with(open)) {
      if (lit) reading.fault = "a run opened inside a run";
      lit = true;
      taken = open.size();
    } else if (line.starts_with(close)) {
      if (!lit) reading.fault = "a run closed that was not open";
      lit = false;
      taken = close.size();
    } else if (line.starts_with("\u00B7") || (line[0] >= ' ' && line[0] <= '~' && line[0] != '<' && line[0] != '>')) {
      // U+00B7 is two bytes in UTF-8 and both must go, or the second would be read as a stray
      // byte.
      taken = line.starts_with("\u00B7") ? 2 : 1;
      ++reading.visible;
      reading.highlighted += lit ? 1 : 0;
    } else {
      // Going through the unsigned byte prints values from 128 up as they are, not as negative
      // numbers.
      reading.fault = "the byte " + std::to_string(std::uint8_t(line[0])) + " outside markup";
    }
    line.remove_prefix(taken);
  }
  // Keeps an earlier fault, which would otherwise be replaced by this one when the loop stopped
  // inside a run.
  if (reading.fault.empty() && lit) reading.fault = "a run left open at the line's end";
  return reading;
}

TEST(BooFrames, StoredAnimationInflatesToTheGeneratorsText) {
  // Outlives the inner block, so the frames have been destroyed by the time the live bytes are
  // read.
  CountingAllocator allocator;
  {
    auto frames = Frames::inflate(allocator);
    ASSERT_TRUE(frames.has_value()) << errorName(frames.error());
    // A missed split would leave the separator inside a frame and join to the same text, so only
    // the count can show it.
    EXPECT_EQ(frames->frames().size(), frame_count);
    const std::string stored = joined(frames->frames());
    const std::string generated = generatorText();
    // Where they part, rather than a megabyte of both.
    const auto parted = std::ranges::mismatch(stored, generated);
    // Both sides must be at their end; one alone would accept a text that is merely the start of
    // the other.
    EXPECT_TRUE(parted.in1 == stored.end() && parted.in2 == generated.end())
        << "they differ from byte " << (parted.in1 - stored.begin()) << " on: stored " << stored.size()
        << " bytes, generated " << generated.size();
  }
  EXPECT_EQ(allocator.live_bytes, 0u) << "the text and the frame list are released";
}

// Every frame, read by a parser of the markup of its own, and drawn by the
// widget: 41 lines of 100 cells, runs inside their lines.
TEST(BooFrames, EveryFrameIs41LinesOf100CellsWithRunsInsideLines) {
  auto frames = Frames::inflate(heapAllocator());
  ASSERT_TRUE(frames.has_value()) << errorName(frames.error());
  // Must differ from the widget's default style, or the count of highlighted cells below would
  // take in plain ones.
  const tui::Style lit{.fg = tui::Color::index(4)};
  auto boo = std::make_unique<Boo>();
  boo->highlight_style = lit;
  std::size_t all_highlighted = 0;
  for (std::size_t index = 0; index < frames->frames().size(); ++index) {
    std::string_view frame = frames->frames()[index];
    ASSERT_TRUE(frame.ends_with('\n')) << "frame " << index;
    std::size_t lines = 0;
    std::size_t highlighted = 0;
    // Each round drops a line together with its newline. As the frame was checked to end in one,
    // no text is left over unread.
    for (std::size_t end; (end = frame.find('\n')) != std::string_view::npos; frame.remove_prefix(end + 1)) {
      const LineReading reading = readLine(frame.substr(0, end));
      ASSERT_EQ(reading.fault, "") << "frame " << index << ", line " << lines;
      ASSERT_EQ(reading.visible, columns) << "frame " << index << ", line " << lines;
      highlighted += reading.highlighted;
      ++lines;
    }
    ASSERT_EQ(lines, rows) << "frame " << index;

    // The loop above used up its own view, so the whole frame is fetched again.
    const std::string_view text = frames->frames()[index];
    // Cleared so that cells and styles left by the previous frame cannot count for this one.
    boo->cells.fill({});
    boo->fill(text);
    const auto cells = std::span(boo->cells);
    // A drawn cell views the frame's own bytes, so its address tells whether it was written from
    // this frame. It also means the frames must outlive what is drawn from them.
    const auto drawn_from_frame = [&](const tui::Cell& cell) {
      return cell.char_.grapheme.data() >= text.data() && cell.char_.grapheme.data() < text.data() + text.size();
    };
    EXPECT_TRUE(std::ranges::all_of(cells, drawn_from_frame)) << "frame " << index << " fills all 4100 cells";
    EXPECT_EQ(std::size_t(std::ranges::count_if(cells, [&](const tui::Cell& cell) { return cell.style == lit; })),
              highlighted)
        << "frame " << index;
    all_highlighted += highlighted;
  }
  // If highlighting were lost in both readings, every frame would still match at 0 and 0; this
  // rules that out.
  EXPECT_GT(all_highlighted, 0u);
}

TEST(BooFrames, SplitsAtEverySeparatorAndGrowsPastTheAnimationsLength) {
  struct Case {
    std::string text;
    std::size_t frames;
  };
  // 300 pieces with 299 separators, more than the 235 frames of the animation, so a list sized for
  // that has to grow.
  std::string many;
  for (int piece = 0; piece < 300; ++piece) many += piece == 0 ? "x" : "\x01x";
  // The frames number one more than the separators, which makes the empty text one empty frame and
  // a lone separator two. The literals are broken after \x01 because a hex escape would swallow
  // the letters b, c, d, e and f as further digits.
  const std::vector<Case> cases = {
      {"", 1},
      {"one", 1},
      {"a\x01" "bc\x01" "def", 3},
      {"\x01", 2},
      {many, 300},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    {
      // The packed bytes are a temporary that is gone after this line, so the frames read below
      // cannot depend on them.
      auto frames = Frames::inflateRaw(rawDeflate(c.text), allocator);
      ASSERT_TRUE(frames.has_value()) << errorName(frames.error());
      EXPECT_EQ(frames->frames().size(), c.frames) << c.text;
      EXPECT_EQ(joined(frames->frames()), c.text);
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << c.text;
  }
}

TEST(BooFrames, DamagedStreamFailsAndLeavesNothing) {
  // 105001 bytes before packing; the half kept by the "cut short" case stops before the stream's
  // end.
  const std::vector<std::uint8_t> whole = rawDeflate(std::string(100000, 'z') + "\x01" + std::string(5000, 'q'));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // In 0x07 the low bit marks the last block and the next two, both set, are the reserved type. In
  // the stored block the length 5 should be followed by its complement 0xFFFA, but 0 follows.
  const std::vector<Case> cases = {
      {"no bytes", {}},
      {"cut short", {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)}},
      {"a reserved block type", {0x07, 0x00, 0x00}},
      {"stored block lengths that disagree", {0x01, 0x05, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    const auto frames = Frames::inflateRaw(c.bytes, allocator);
    ASSERT_FALSE(frames.has_value()) << c.what;
    EXPECT_EQ(frames.error(), Error::DecompressionFailed) << c.what;
    // Read while the result is still in scope: a failed result must hold no memory itself.
    EXPECT_EQ(allocator.live_bytes, 0u) << c.what;
  }
}

TEST(BooFrames, OutOfMemoryForTheTextOrTheFrameListLeavesNothing) {
  // Fails the first allocation, then the second and so on, until a round gets through without
  // reaching the failing one. That round ends the loop, which therefore needs no fixed count.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      const auto frames = Frames::inflate(allocator);
      if (!allocator.failed()) {
        EXPECT_TRUE(frames.has_value()) << fail_at;
        // Getting through only at 3 or later proves that at least two allocations were made to
        // fail in turn.
        EXPECT_GT(fail_at, 2u) << "the text and the frame list each allocate";
        break;
      }
      ASSERT_FALSE(frames.has_value()) << fail_at;
      EXPECT_EQ(frames.error(), Error::OutOfMemory) << fail_at;
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

TEST(BooFrames, MovingHandsTheFramesOver) {
  CountingAllocator allocator;
  {
    auto first = Frames::inflateRaw(rawDeflate("a\x01" "b"), allocator);
    ASSERT_TRUE(first.has_value());
    Frames moved = std::move(*first);
    EXPECT_TRUE(first->frames().empty());
    ASSERT_EQ(moved.frames().size(), 2u);
    EXPECT_EQ(moved.frames()[1], "b");
    auto second = Frames::inflateRaw(rawDeflate("c"), allocator);
    ASSERT_TRUE(second.has_value());
    // Assigns over an object that still owns two frames. Their memory has to be released here, or
    // the live bytes at the end would not be zero.
    moved = std::move(*second);
    ASSERT_EQ(moved.frames().size(), 1u);
    EXPECT_EQ(moved.frames()[0], "c");
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::cli::boo
