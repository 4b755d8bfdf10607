/*
 * Types and composes text through the C entry points on a surface whose child is cat, then judges
 * the result by the terminal's rows or by the preedit kept in the render state. Typed bytes come
 * back later, so a test types a marker line last, waits for its two rows and only then counts the
 * line it cares about. Preedit is checked straight after the call, without a wait.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <mutex>
#include <string>

#include "embed/SurfaceHandle.h"
#include "embed/TestSurface.h"
#include "support/LogCapture.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using ::testing::Contains;
using termio::testing::eventually;

class TypedSurface : public testing::CatSurface {
 protected:
  surface::CoreSurface& core() { return *SurfaceHandle::of(surface).core; }
  // How many rows of the screen read `text`.
  int rowsReading(std::u32string_view text) {
    // Held for one scan only, so it is free again between two polls of eventually.
    const std::lock_guard lock(core().renderer_state_mutex);
    const terminal::Screen& screen = core().terminal.screen();
    int count = 0;
    for (std::uint32_t y = 0; y < screen.rows(); ++y) count += terminal::rowText(screen, y) == text;
    return count;
  }
  void text(std::string_view bytes) { nimbrel_surface_text(surface, bytes.data(), bytes.size()); }
  void preedit(std::string_view bytes) { nimbrel_surface_preedit(surface, bytes.data(), bytes.size()); }
};

TEST_F(TypedSurface, AnUnconfirmedLineIsHeldBackAndTypedTextEndsItWithEnter) {
  const std::string line = "ls\n";
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  const Result<void> pasted = core().completePaste(bytes, false);
  ASSERT_FALSE(pasted);
  EXPECT_EQ(pasted.error(), Error::UnsafePaste);

  text(line);
  text("done\n");
  // The terminal echoes each line and cat prints it back: two rows each,
  // none for the paste held back.
  ASSERT_TRUE(eventually([&] { return rowsReading(U"done") == 2; }));
  EXPECT_EQ(rowsReading(U"ls"), 2);
}

TEST_F(TypedSurface, AReadOnlySurfaceTypesNothing) {
  core().readonly = true;
  text("hidden\n");
  core().readonly = false;
  // Had "hidden" been passed on, its rows would come before these, so once "shown" has both rows a
  // count of 0 is final.
  text("shown\n");
  ASSERT_TRUE(eventually([&] { return rowsReading(U"shown") == 2; }));
  EXPECT_EQ(rowsReading(U"hidden"), 0);
}

TEST_F(TypedSurface, PreeditOfTwoIdeographsIsTwoWideCells) {
  preedit("\u65E5\u672C");
  const std::lock_guard lock(core().renderer_state_mutex);
  ASSERT_TRUE(core().render_state.preedit);
  ASSERT_EQ(core().render_state.preedit->size(), 2u);
  EXPECT_TRUE((*core().render_state.preedit)[0].wide);
  EXPECT_TRUE((*core().render_state.preedit)[1].wide);
}

TEST_F(TypedSurface, InvalidPreeditIsLoggedAndLeavesNone) {
  // A valid preedit comes first, so finding none at the end shows that the bad call cleared it.
  // The byte 0xc3 opens a two-byte UTF-8 sequence that nothing completes.
  preedit("ab");
  nimbrel::testing::LogCapture log;
  preedit("\xc3");
  EXPECT_THAT(log.lines(), Contains("error(embedded_window): error in preedit callback err=error.InvalidUtf8"));
  const std::lock_guard lock(core().renderer_state_mutex);
  EXPECT_FALSE(core().render_state.preedit);
}

}  // namespace
}  // namespace nimbrel::embed
