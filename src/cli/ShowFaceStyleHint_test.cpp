/*
 * Checks the hint on its own and joined to the message it completes, using writers that collect
 * text or run out of room.
 */
#include "cli/ShowFaceStyleHint.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/TestWriters.h"
#include "config/InvalidValue.h"

namespace nimbrel::cli::showFace {
namespace {

using input::testing::ShortWriter;
using input::testing::StringWriter;

TEST(ShowFaceStyleHint, FollowsTheInvalidValueOfStyleWithTheStyleNames) {
  StringWriter out;
  ASSERT_TRUE(writeInvalidValue(out, "heavy"));
  ASSERT_TRUE(styleHint("style", out));
  EXPECT_EQ(out.text, R"(invalid value "heavy", valid values are: regular, bold, italic, bold_italic)");
}

TEST(ShowFaceStyleHint, WritesNothingForAnyOtherField) {
  // The field is matched whole and by case, so "Style" and "styles" count as other fields.
  for (const std::string_view field : {"", "Style", "styles", "font-family", "cp", "string"}) {
    StringWriter out;
    ASSERT_TRUE(styleHint(field, out)) << field;
    EXPECT_EQ(out.text, "") << field;
  }
}

TEST(ShowFaceStyleHint, ReturnsTheWritersError) {
  // Room up to the end of the first name, so the failure comes inside the list.
  ShortWriter out(std::string_view(", valid values are: regular").size());
  const Result<void> written = styleHint("style", out);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error::WriteFailed);
}

}  // namespace
}  // namespace nimbrel::cli::showFace
