/*
 * Checks the lines against a real grid that holds one linked font, then the two kinds of failure:
 * a stream that runs out of room and a face that cannot be created.
 */
#include "cli/ShowFaceReport.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TestWriters.h"
#include "support/FontFixtures.h"

namespace nimbrel::cli::showFace {
namespace {

using input::testing::ShortWriter;
using input::testing::StringWriter;

class ShowFaceReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = {.points = 13, .xdpi = 72, .ydpi = 72}});
    auto font = platform::fonts::Font::open(*system_, testing::linkedFont("JetBrainsMono-Regular.ttf"), 0, 13);
    ASSERT_TRUE(font);
    // The face is added unopened, so it is created during the lookup, where a test can make that
    // fail.
    ASSERT_TRUE(collection.addDeferred(font::DeferredFace{.font = std::move(*font), .variations = {}}, {}));
    ASSERT_TRUE(grid_.init(heapAllocator(), std::move(collection), {}, font::Metrics{}));
  }
  void TearDown() override { grid_.deinit(heapAllocator()); }

  // Declared before the grid, so it is destroyed after it.
  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  font::SharedGrid grid_;
};

TEST_F(ShowFaceReportTest, ReportsTheFaceTheSpritesOrNothing) {
  struct Case {
    char32_t codepoint;
    std::string line;
  };
  for (const Case& c : {
           Case{U'A', "U+41 « A » found in face “JetBrains Mono”.\n"},
           Case{0x2500, "U+2500 « ─ » is handled by Nimbrel's internal sprites.\n"},
           Case{0x378, "U+378 « \u0378 » not found.\n"},
           // JetBrains Mono maps the control characters too.
           Case{0x07, "U+07 « \x07 » found in face “JetBrains Mono”.\n"},
           // Only the low 21 bits count.
           Case{0x200041, "U+41 « A » found in face “JetBrains Mono”.\n"},
       }) {
    StringWriter out, err;
    // The star unwraps the Result; the empty optional inside means that the action may go on.
    EXPECT_EQ(*printCodepoint(out, err, grid_, font::Style::regular, std::nullopt, c.codepoint), std::nullopt);
    EXPECT_EQ(out.text, c.line);
    EXPECT_EQ(err.text, "");
  }
}

TEST_F(ShowFaceReportTest, AWriteFailureIsTheStreamsError) {
  // Each size stops a different write: 0 and 5 the first one, "U+41 « " with its 8 bytes; 12 is
  // exactly the subject, so the words after it fail; 30 also holds those 18 bytes, so the face's
  // name fails.
  for (std::size_t room : {0, 5, 12, 30}) {
    ShortWriter out(room);
    StringWriter err;
    EXPECT_EQ(printCodepoint(out, err, grid_, font::Style::regular, std::nullopt, U'A').error(), Error::WriteFailed)
        << room;
  }
}

TEST_F(ShowFaceReportTest, AFaceThatDoesNotLoadIsReportedWithStatusOne) {
  StringWriter out, err;
  // The failure is armed before the first lookup, while the face is still unopened.
  system_->failNextFaceCreation();
  EXPECT_EQ(*printCodepoint(out, err, grid_, font::Style::regular, std::nullopt, U'A'), 1);
  EXPECT_EQ(out.text, "");
  EXPECT_TRUE(err.text.starts_with("Unable to get face: error.")) << err.text;
  // Ending the line is left to the caller.
  EXPECT_EQ(err.text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace nimbrel::cli::showFace
