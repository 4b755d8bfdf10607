/*
 * Feeds RequestLines streams cut at awkward places, and lines at and one byte past the limit.
 */
#include "ui/app/RequestLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using vorlix::ui::RequestLines;

// Stops at the first nothing, which leaves an unfinished line inside for a later append to
// complete.
std::vector<std::string> drain(RequestLines& lines) {
  std::vector<std::string> got;
  while (std::optional<std::string> line = lines.next()) got.push_back(*line);
  return got;
}

TEST(RequestLines, LinesCompleteAcrossPiecesInOrder) {
  RequestLines lines;
  lines.append("{\"cmd\":");
  EXPECT_EQ(drain(lines), std::vector<std::string>{});
  lines.append("\"ping\"}\n\n{\"cmd\"");
  // The second newline ends an empty line, which is handed out and not skipped.
  EXPECT_EQ(drain(lines), (std::vector<std::string>{"{\"cmd\":\"ping\"}", ""}));
  lines.append(":\"state\"}\nrest");
  EXPECT_EQ(drain(lines), std::vector<std::string>{"{\"cmd\":\"state\"}"});
  lines.append("\n");
  EXPECT_EQ(drain(lines), std::vector<std::string>{"rest"});
  EXPECT_FALSE(lines.overlong());
}

TEST(RequestLines, ALineMayReachTheLimitButNotPassIt) {
  const std::string at_limit(RequestLines::limit, 'x');
  RequestLines whole;
  // The second run has no newline yet: incomplete, but not overlong.
  whole.append(at_limit + "\n" + at_limit);
  EXPECT_EQ(whole.next(), at_limit);
  EXPECT_EQ(whole.next(), std::nullopt);
  EXPECT_FALSE(whole.overlong());

  // Past the limit, with its end or still without one.
  for (const std::string& ending : {std::string("\n{\"cmd\":\"ping\"}\n"), std::string()}) {
    RequestLines lines;
    lines.append("{\"cmd\":\"ping\"}\n" + at_limit);
    // One byte too many. The request before the long line still comes out, while those after it,
    // appended now or later, do not.
    lines.append("y" + ending);
    EXPECT_EQ(lines.next(), "{\"cmd\":\"ping\"}");
    EXPECT_EQ(lines.next(), std::nullopt);
    EXPECT_TRUE(lines.overlong());
    lines.append("{\"cmd\":\"ping\"}\n");
    EXPECT_EQ(lines.next(), std::nullopt);
  }
}

}  // namespace
