#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <mutex>
#include <string>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "embed/TestSurface.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using termio::testing::eventually;

class EchoSurface : public testing::CatSurface {
 protected:
  std::u32string screenText() { return testing::screenText(surface); }
  bool showsRow(std::string_view row) { return testing::showsRow(app.app, surface, row); }
  bool write(const std::string& bytes) { return nimbrel_surface_write_raw(surface, bytes.data(), bytes.size()); }
  bool feed(const std::string& bytes) { return nimbrel_surface_feed_output(surface, bytes.data(), bytes.size()); }
};

TEST_F(EchoSurface, RawBytesOfEitherSizeReachTheChildInOrder) {
  const std::string inline_line = std::string(37, 'a') + "\n";  // 38 bytes
  const std::string copied_line = std::string(38, 'b') + "\n";  // 39 bytes
  ASSERT_EQ(inline_line.size(), termio::IoMessage::max_small_write);
  EXPECT_TRUE(write(inline_line));
  EXPECT_TRUE(write(copied_line));
  EXPECT_TRUE(write(""));
  EXPECT_TRUE(write("\x1b[201~end\n")) << "a paste end goes through unchanged";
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
  EXPECT_TRUE(write(std::string(60, 'd') + "\n"));
  EXPECT_TRUE(feed("fed\r\n"));
  EXPECT_TRUE(feed(""));
  EXPECT_TRUE(showsRow("fed"));
  SurfaceHandle::of(surface).core->readonly = false;
  EXPECT_TRUE(write("after\n"));
  EXPECT_TRUE(showsRow("after"));
  EXPECT_EQ(screenText().find(U"dropped"), std::u32string::npos);
  EXPECT_EQ(screenText().find(U"ddd"), std::u32string::npos);
}

TEST_F(EchoSurface, FedEraseDisplayClearsTheScreen) {
  EXPECT_TRUE(feed("ready\r\n"));
  ASSERT_TRUE(showsRow("ready"));
  EXPECT_TRUE(feed("\x1b[2J"));
  EXPECT_TRUE(eventually([&] { return screenText().find(U"ready") == std::u32string::npos; }));
}

}  // namespace
}  // namespace nimbrel::embed
