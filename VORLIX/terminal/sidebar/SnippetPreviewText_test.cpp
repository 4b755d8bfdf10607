/*
 * Runs one table of inputs through the preview: short and cut texts, blank and empty ones, inner
 * blank lines and carriage returns.
 */
#include "terminal/sidebar/SnippetPreviewText.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(SnippetPreviewText, KeepsAtMostThreeTrimmedLines) {
  const struct {
    const char* inserted;
    const char* preview;
  } cases[] = {
      {"first\nsecond\n\n\n  \n", "first\nsecond"},
      {"one\ntwo\nthree\nfour\nfive", "one\ntwo\nthree\n…"},
      {"one\ntwo\nthree", "one\ntwo\nthree"},
      {"one\n\n\nfour", "one\n\n\n…"},
      {"  \t\r\n ", ""},
      {"", ""},
      {"\n\n  indented\nkept  \n", "indented\nkept"},
      {"a\r\nb\r\nc\r\nd", "a\r\nb\r\nc\r\n…"},
  };
  // The input is printed on failure, since the rows have no names of their own.
  for (const auto& test : cases) EXPECT_EQ(snippetPreviewText(test.inserted), test.preview) << test.inserted;
}

}  // namespace
}  // namespace vorlix
