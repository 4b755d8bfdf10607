#include <gtest/gtest.h>

#include <string_view>

#include "surface/TestPtySurface.h"

namespace nimbrel::surface {
namespace {

using termio::testing::eventually;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr termio::SurfaceSize size{.screen_width = 800, .screen_height = 480, .cell_width = 10, .cell_height = 20};

// Pastes on a surface whose child, `cat -vT` on a raw pseudo-terminal, shows
// each byte it receives as it comes, control bytes and tabs as ^X.
TEST(PastePtyTest, AConfirmedLineReachesTheChildEndingInCarriageReturn) {
  testing::PtySurface pty("stty raw -echo; printf 'ready\\r\\n'; exec cat -vT", size);
  ASSERT_TRUE(pty.start());
  ASSERT_TRUE(eventually([&] { return pty.shows(U"ready"); }));
  ASSERT_EQ(pty.surface.completePaste(bytesOf("ls\n"), false).error(), Error::UnsafePaste);
  ASSERT_TRUE(pty.surface.completePaste(bytesOf("ls\n"), true));
  EXPECT_TRUE(eventually([&] { return pty.shows(U"ls^M"); }));
}

TEST(PastePtyTest, ABracketedPasteReachesTheChildFramedWithNoEarlyEnd) {
  testing::PtySurface pty("stty raw -echo; printf '\\033[?2004hready\\r\\n'; exec cat -vT", size);
  ASSERT_TRUE(pty.start());
  ASSERT_TRUE(eventually([&] { return pty.shows(U"ready"); }));
  ASSERT_TRUE(pty.surface.completePaste(bytesOf("a\x7f\tb\x1b[201~c"), true));
  EXPECT_TRUE(eventually([&] { return pty.shows(U"^[[200~a ^Ib [201~c^[[201~"); }));
}

}  // namespace
}  // namespace nimbrel::surface
