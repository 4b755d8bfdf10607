#include "embed/SurfaceSnapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using termio::testing::eventually;

// Palette changes, modes and a working directory, styles, more lines than
// rows, margins, and a hyperlink left open.
std::string drawing() {
  std::string text = "\x1b]4;1;rgb:12/34/56\x1b\\\x1b]4;250;rgb:fe/dc/ba\x1b\\\x1b[?2004h\x1b[?1h\x1b[4h"
                     "\x1b]7;file://localhost/tmp/snapshot-folder\x1b\\";
  for (int line = 0; line < 40; ++line) {
    text += "\x1b[3" + std::to_string(line % 8) + ";1mrow " + std::to_string(line) + "\x1b[0m\r\n";
  }
  return text + "\xE4\xB8\xAD wide \x1b[4;38;5;250mlast\x1b[5;20r\x1b]8;id=9;http://example.com/\x1b\\";
}

// Two headless surfaces of the same size, their children cat, which never
// print anything unasked.
class SnapshotSurfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::gpuMissing()) GTEST_SKIP() << "no usable EGL device";
    const nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
    original = nimbrel_surface_new(app.app, &options);
    replayed = nimbrel_surface_new(app.app, &options);
    ASSERT_NE(original, nullptr);
    ASSERT_NE(replayed, nullptr);
  }
  void TearDown() override {
    nimbrel_surface_free(replayed);
    nimbrel_surface_free(original);
  }

  static surface::CoreSurface& core(nimbrel_surface_t surface) { return *SurfaceHandle::of(surface).core; }

  // Whether the surface's cursor carries the hyperlink the drawing leaves open.
  bool drawn(nimbrel_surface_t surface) {
    return eventually([&] {
      nimbrel_app_tick(app.app);
      const std::lock_guard lock(core(surface).renderer_state_mutex);
      const auto& link = core(surface).terminal.screen().cursor.hyperlink;
      return link && link->uri() == "http://example.com/";
    });
  }

  testing::InterfaceApp app;
  nimbrel_surface_t original = nullptr;
  nimbrel_surface_t replayed = nullptr;
};

TEST_F(SnapshotSurfaces, ASnapshotFedToASecondSurfaceGivesTheSameScreen) {
  const std::string text = drawing();
  ASSERT_TRUE(nimbrel_surface_feed_output(original, text.data(), text.size()));
  ASSERT_TRUE(drawn(original));
  const char* bytes = nullptr;
  std::uint64_t len = 0;
  ASSERT_TRUE(nimbrel_surface_vt_snapshot(original, &bytes, &len));
  ASSERT_NE(bytes, nullptr);
  const std::string_view snapshot(bytes, len);
  EXPECT_TRUE(snapshot.starts_with("\x1b]4;0;rgb:"));
  {
    const std::lock_guard lock(core(original).renderer_state_mutex);
    ASSERT_NE(core(original).terminal.pwd(), "");
  }
  for (const std::string_view never : {"\x1b[?", "\x1b[4h", "\x1b]7;", "snapshot-folder", "\x1b[5;20r"}) {
    EXPECT_EQ(snapshot.find(never), std::string_view::npos) << never;
  }
  ASSERT_TRUE(nimbrel_surface_feed_output(replayed, bytes, len));
  nimbrel_surface_free_vt_snapshot(bytes, len);
  ASSERT_TRUE(drawn(replayed));

  const std::scoped_lock lock(core(original).renderer_state_mutex, core(replayed).renderer_state_mutex);
  const terminal::Terminal& a = core(original).terminal;
  const terminal::Terminal& b = core(replayed).terminal;
  EXPECT_EQ(b.colors.palette, a.colors.palette);
  ASSERT_EQ(b.screen().pages.total_rows, a.screen().pages.total_rows);
  for (std::uint32_t y = 0; y < a.screen().pages.total_rows; ++y) {
    for (std::uint16_t x = 0; x < a.screen().cols(); ++x) {
      ASSERT_EQ(terminal::shownByVt(b.screen(), x, y, terminal::point::Tag::screen),
                terminal::shownByVt(a.screen(), x, y, terminal::point::Tag::screen))
          << "cell " << x << "," << y;
    }
  }
  EXPECT_EQ(b.screen().cursor.style, a.screen().cursor.style);
}

TEST_F(SnapshotSurfaces, FreeingAZeroLengthDoesNothing) {
  char not_allocated[4] = {};
  nimbrel_surface_free_vt_snapshot(not_allocated, 0);
  nimbrel_surface_free_vt_snapshot(nullptr, 16);
}

// The formatting runs out of memory at each allocation in turn: the failure
// is logged (the palette's writes give the buffer's error, the rows' their
// own), or, when only the final exact copy failed, not; either way the
// outputs stay as they were and nothing is kept.
TEST_F(SnapshotSurfaces, AFailedSnapshotLeavesTheOutputsUntouched) {
  const std::string text = drawing();
  ASSERT_TRUE(nimbrel_surface_feed_output(original, text.data(), text.size()));
  ASSERT_TRUE(drawn(original));
  bool logged = false;
  bool silent = false;
  for (std::size_t fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    nimbrel::testing::FailingAllocator allocator(fail_at);
    const char untouched[] = "";
    const char* bytes = untouched;
    std::uint64_t len = 77;
    nimbrel::testing::LogCapture captured;
    if (vtSnapshot(core(original), allocator, &bytes, &len)) {
      EXPECT_FALSE(allocator.failed());
      allocator.free(const_cast<char*>(bytes), len, 1);
      EXPECT_EQ(allocator.live_bytes, 0u);
      break;
    }
    EXPECT_EQ(bytes, untouched);
    EXPECT_EQ(len, 77u);
    EXPECT_EQ(allocator.live_bytes, 0u);
    // The surface's own threads may log meanwhile; only this line counts.
    const std::string line = "warning(embedded_window): error formatting vt snapshot err=error.";
    const bool has_line =
        std::ranges::any_of(captured.lines(), [&](const std::string& logged) { return logged.starts_with(line); });
    if (has_line) {
      EXPECT_THAT(captured.lines(), Contains(AnyOf(line + "OutOfMemory", line + "WriteFailed")));
    }
    (has_line ? logged : silent) = true;
  }
  EXPECT_TRUE(logged);
  EXPECT_TRUE(silent) << "the exact copy failing at the end";
}

}  // namespace
}  // namespace nimbrel::embed
