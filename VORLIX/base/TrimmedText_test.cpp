/*
 * Runs one table through trimmedNonEmpty and one through trimmingBlanks, which differ in whether
 * line breaks at the ends go too.
 */
#include "base/TrimmedText.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(TrimmedText, BlanksAndLineBreaksGoFromBothEnds) {
  struct Case {
    std::string_view text;
    std::optional<std::string> trimmed;
  };
  const Case cases[] = {
      {"/src/acme", "/src/acme"},
      {" \t/src/my project\r\n", "/src/my project"},
      // No-break and ideographic spaces, a line separator.
      {"\u00a0\u3000é\u2028", "é"},
      {"", std::nullopt},
      {" \n\t\u2029\u00a0", std::nullopt},
  };
  for (const Case& row : cases) EXPECT_EQ(trimmedNonEmpty(row.text), row.trimmed) << row.text;
}

TEST(TrimmedText, BlanksAloneGoAndLineBreaksStay) {
  // In the third row the outer line breaks stop the trimming at once, so the spaces inside them
  // stay as well.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" dark\n", "dark\n"},
      {"\t\u00a0#fff\u3000", "#fff"},
      {"\n x \r", "\n x \r"},
      {" \t", ""},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimmingBlanks(text), trimmed) << text;
}

}  // namespace
}  // namespace vorlix
