/*
 * Checks the pasteboard URL parsing by example: how a list splits into URLs, and which URLs yield
 * a local path.
 */
#include "platform/UriList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using vorlix::fileURLPath;
using vorlix::parseUriList;

TEST(UriList, TakesEachLineButCommentsAndBlanksWhateverTheLineEnds) {
  // One input mixes CRLF, a lone LF and a last line with no ending, and pads a URL with spaces, so
  // splitting and trimming are checked together.
  EXPECT_THAT(parseUriList("# from a file manager\r\nfile:///tmp/a\r\n\r\n  https://example.com/b \nfile:///c"),
              ElementsAre("file:///tmp/a", "https://example.com/b", "file:///c"));
  EXPECT_THAT(parseUriList(""), ElementsAre());
  EXPECT_THAT(parseUriList("#only a comment\r\n"), ElementsAre());
}

struct PathCase {
  const char* url;
  std::optional<std::string> path;
};

TEST(UriList, AFileURLGivesItsDecodedLocalPathAndNothingElseDoes) {
  // Hex digits count in either case: %e2%82%AC decodes to the bytes E2 82 AC. "fil" is shorter
  // than the scheme, so matching the scheme must cope with input that ends early.
  const PathCase cases[] = {
      {"file:///tmp/My%20File%20(1).txt", "/tmp/My File (1).txt"},
      {"FILE:///tmp/a", "/tmp/a"},
      {"file://localhost/etc/hosts", "/etc/hosts"},
      {"file:/tmp/one-slash", "/tmp/one-slash"},
      {"file:///tmp/%e2%82%AC", "/tmp/\xe2\x82\xac"},
      // An escape cut short stays as written.
      {"file:///tmp/50%", "/tmp/50%"},
      {"file:///tmp/%zz", "/tmp/%zz"},
      // A query or fragment is not part of the path; an escaped "#" is.
      {"file:///tmp/a?x=1#f", "/tmp/a"},
      {"file:///tmp/a%23b", "/tmp/a#b"},
      {"file://elsewhere/tmp/a", std::nullopt},
      {"file:relative", std::nullopt},
      // No file name holds a NUL.
      {"file:///tmp/a%00b", std::nullopt},
      {"https://example.com/a", std::nullopt},
      {"fil", std::nullopt},
  };
  // The streamed URL tells which row failed.
  for (const PathCase& c : cases) EXPECT_EQ(fileURLPath(c.url), c.path) << c.url;
}

}  // namespace
