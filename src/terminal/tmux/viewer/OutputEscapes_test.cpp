/*
 * Checks that decoding gives the same bytes whatever the size of the output buffer, by calling the
 * decoder again from where it stopped.
 */
#include "terminal/tmux/viewer/OutputEscapes.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel::terminal::tmux::viewer {
namespace {

std::string unescaped(std::string_view escaped, std::size_t out_size) {
  std::string result;
  std::string out(out_size, '\0');
  std::size_t position = 0;
  while (position < escaped.size()) {
    const std::size_t n = unescapeOutput(escaped, position, out);
    // A call that writes nothing with input left would repeat forever; this makes the comparison
    // fail instead.
    if (n == 0) return "stuck";
    result.append(out, 0, n);
  }
  return result;
}

TEST(OutputEscapes, UndoesTmuxsOctalEscapes) {
  struct Case {
    std::string_view escaped;
    std::string bytes;
  };
  // The NUL case needs an explicit length, since a string built from a literal would end at it. In
  // "\081" the 8 is not octal, so the text stays as written.
  const Case cases[] = {
      {"plain", "plain"},
      {"a\\015\\012b", "a\r\nb"},
      {"\\033[1;31mred", "\x1b[1;31mred"},
      {"back\\134slash", "back\\slash"},
      {"\\000", std::string(1, '\0')},
      {"\\377", "\xff"},
      {"lone \\ backslash", "lone \\ backslash"},
      {"short \\01", "short \\01"},
      {"not octal \\081", "not octal \\081"},
      {"\xe4\xb8\xad", "\xe4\xb8\xad"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Any output size: an escape is never cut between two calls.
    for (std::size_t size : {1, 2, 3, 4096}) EXPECT_EQ(unescaped(c.escaped, size), c.bytes) << c.escaped << " " << size;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::viewer
