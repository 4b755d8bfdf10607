/*
 * Decodes in steps, each copying a run of plain bytes or turning one escape into one byte, until
 * the input or the output runs out.
 */
#include "terminal/tmux/viewer/OutputEscapes.h"

namespace nimbrel::terminal::tmux::viewer {

namespace {

bool isOctal(char c) noexcept { return c >= '0' && c <= '7'; }

}  // namespace

std::size_t unescapeOutput(std::string_view escaped, std::size_t& position, std::span<char> out) noexcept {
  std::size_t written = 0;
  while (position < escaped.size() && written < out.size()) {
    const std::size_t backslash = escaped.find('\\', position);
    // Without a further backslash `find` gives npos, and the run reaches to the end.
    const std::size_t plain = std::min(backslash, escaped.size()) - position;
    if (plain != 0) {
      const std::size_t n = std::min(plain, out.size() - written);
      escaped.copy(out.data() + written, n, position);
      written += n;
      position += n;
      continue;
    }
    const std::string_view digits = escaped.substr(position + 1, 3);
    if (digits.size() == 3 && isOctal(digits[0]) && isOctal(digits[1]) && isOctal(digits[2])) {
      // "\033" gives 0 | 3 << 3 | 3 = 27, one byte for four read.
      out[written++] = char((digits[0] - '0') << 6 | (digits[1] - '0') << 3 | (digits[2] - '0'));
      position += 4;
    } else {
      out[written++] = '\\';
      position += 1;
    }
  }
  return written;
}

}  // namespace nimbrel::terminal::tmux::viewer
