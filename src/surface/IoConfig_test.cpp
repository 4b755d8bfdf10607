/*
 * Builds configurations from command line arguments, converts them with ioConfigOf and compares
 * the result field by field. The later tests turn to memory: the enquiry response is the one
 * setting that allocates, so it is used to check that the copy is independent of its source and
 * that a failure on the way leaves nothing behind.
 */
#include "surface/IoConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/TestAllocators.h"

namespace nimbrel::surface {
namespace {

TEST(IoConfigTest, TheIoThreadGetsTheColoursAndSettingsAsConfigured) {
  const auto config = nimbrel::testing::configFromArgs(
      {"--palette=1=#010203", "--foreground=#aabbcc", "--background=#112233", "--cursor-color=#ff0000",
       "--cursor-style=bar", "--cursor-style-blink=false", "--image-storage-limit=1000",
       "--osc-color-report-format=8-bit", "--clipboard-write=deny"});
  const termio::DerivedConfig derived = *ioConfigOf(heapAllocator(), *config);
  EXPECT_EQ(derived.palette[1], (terminal::Rgb{1, 2, 3}));
  EXPECT_EQ(derived.foreground, (terminal::Rgb{0xaa, 0xbb, 0xcc}));
  EXPECT_EQ(derived.background, (terminal::Rgb{0x11, 0x22, 0x33}));
  EXPECT_EQ(derived.cursor_color, (terminal::Rgb{0xff, 0, 0}));
  EXPECT_EQ(derived.cursor_style, terminal::CursorShape::bar);
  EXPECT_EQ(derived.cursor_blink, false);
  EXPECT_EQ(derived.image_storage_limit, 1000u);
  EXPECT_EQ(derived.osc_color_report_format, config::OscColorReportFormat::eight_bit);
  EXPECT_EQ(derived.clipboard_write, config::ClipboardWrite::deny);
  // No enquiry response was configured, so no arena was made.
  EXPECT_EQ(derived.arena, nullptr);
}

// A hollow block becomes a plain block, and a colour taken from the cell becomes no colour; the
// second case shows that an underline and a fixed colour pass through unchanged.
TEST(IoConfigTest, CursorsTheTerminalCannotShowAsConfiguredBecomeItsOwn) {
  const struct {
    std::string_view style;
    std::string_view color;
    terminal::CursorShape shape;
    std::optional<terminal::Rgb> fixed;
  } cases[] = {
      {"--cursor-style=block_hollow", "--cursor-color=cell-foreground", terminal::CursorShape::block, std::nullopt},
      {"--cursor-style=underline", "--cursor-color=#000001", terminal::CursorShape::underline, terminal::Rgb{0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    const termio::DerivedConfig derived =
        *ioConfigOf(heapAllocator(), *nimbrel::testing::configFromArgs({c.style, c.color}));
    EXPECT_EQ(derived.cursor_style, c.shape);
    EXPECT_EQ(derived.cursor_color, c.fixed);
  }
}

TEST(IoConfigTest, TheEnquiryResponseOutlivesTheConfiguration) {
  nimbrel::testing::CountingAllocator allocator;
  {
    auto config = nimbrel::testing::configFromArgs({"--enquiry-response=answer back"});
    config->_conditional_state.theme = config::ConditionalTheme::dark;
    const termio::DerivedConfig derived = *ioConfigOf(allocator, *config);
    // The source is destroyed before the text is read, so a result that merely pointed into it
    // would be caught here.
    config.reset();
    EXPECT_EQ(derived.enquiry_response, "answer back");
    EXPECT_EQ(derived.color_scheme, config::ConditionalTheme::dark);
  }
  // The result went out of scope with the block above and took its arena along.
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(IoConfigTest, OutOfMemoryLeavesNothingAllocated) {
  const auto config = nimbrel::testing::configFromArgs({"--enquiry-response=answer back"});
  // The conversion allocates twice, first the arena object and then room for the text in it, so
  // failing at 1 and at 2 covers both steps. The configuration itself uses another allocator and
  // does not count.
  for (std::size_t at = 1; at <= 2; ++at) {
    nimbrel::testing::FailingAllocator allocator(at);
    EXPECT_EQ(ioConfigOf(allocator, *config).error(), Error::OutOfMemory);
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::surface
