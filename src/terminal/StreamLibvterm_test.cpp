// The same bytes fed to our terminal through the terminal-only stream and to
// libvterm; afterwards the cells, attributes and cursor of both must agree.
// Runs at 80x24 and at 1000x60, where the active area spans pages.
//
// The corpus keeps to inputs both terminals define the same way. The
// divergences listed in LibvtermDifferential_test.cpp hold here too; the
// corpus steers clear of them rather than relaxing the comparison:
// - IL and DL put the cursor on the left margin, CUU/CUD/CUF stop at the
//   margins, DECALN homes the cursor, as xterm; libvterm differs, so these
//   run only where both cursors land in the same place.
// - ICH and DCH in a coloured pen colour the freed cells (libvterm leaves
//   them plain); edits of a row holding a wide character blank both halves
//   (libvterm keeps one): neither occurs below.
// - Left and right margins are left out: libvterm prints past them.
// Two differences of representation are compared as equal, as there: a
// blank cell shows only its background, and after a wide character in the
// last columns with the wrap pending libvterm's cursor is on its left half.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <fmt/format.h>

#include "terminal/TestLibvterm.h"
#include "terminal/TestLibvtermCorpus.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};
constexpr std::array sizes{Size{80, 24}, Size{1000, 60}};

TEST(StreamLibvterm, CorpusGivesTheSameScreens) {
  for (const Size size : sizes) {
    for (const LibvtermCase& c : libvterm_corpus) {
      SCOPED_TRACE(fmt::format("{}x{}: {}", size.cols, size.rows, c.name));
      StreamTerminal ours(size.cols, size.rows);
      Libvterm theirs(size.cols, size.rows);
      ours.feed(c.bytes);
      theirs.write(c.bytes);
      EXPECT_EQ(screenDifference(ours.screen(), theirs), "");
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
