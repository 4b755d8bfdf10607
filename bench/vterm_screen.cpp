// vterm-screen [COLS ROWS]: libvterm's screen as a whole process, the peer
// nimbrel-vt is timed against. Reads standard input in blocks into a screen,
// 80x24 unless given, and prints the screen's text, one line per row.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <vterm.h>

#include "base/Utf8.h"

namespace {

// Standard input passes through libvterm's parser into its screen layer, and the grid is read back
// only after end of input, so just the final state is printed.
constexpr std::size_t block_size = 256 << 10;

bool feed(VTerm* vt) {
  std::vector<char> buffer(block_size);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      // An interrupted read consumed nothing, so it is simply retried.
      if (errno == EINTR) continue;
      return false;
    }
    vterm_input_write(vt, buffer.data(), std::size_t(n));
  }
}

std::string screenText(VTermScreen* screen, int cols, int rows) {
  std::string out;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, {row, col}, &cell);
      // An empty cell still takes a column; the space keeps later text aligned.
      if (cell.chars[0] == 0) {
        out += ' ';
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        out += nimbrel::unicode::encodeUtf8(char32_t(cell.chars[i])).view();
      }
      // A character of width 2 at column 4 moves col to 5, and the loop's increment to 6, past its
      // second half.
      col += cell.width - 1;
    }
    out += '\n';
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int cols = 80;
  int rows = 24;
  if (argc == 3) {
    cols = std::atoi(argv[1]);
    rows = std::atoi(argv[2]);
  }
  // atoi gives 0 for text that is not a number, so that ends here too.
  if (argc == 2 || argc > 3 || cols <= 0 || rows <= 0) {
    std::fputs("usage: vterm-screen [COLS ROWS]\n", stderr);
    return 2;
  }
  // Rows come first here, unlike on the command line.
  const std::unique_ptr<VTerm, decltype(&vterm_free)> vt(vterm_new(rows, cols), vterm_free);
  vterm_set_utf8(vt.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vt.get());
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  if (!feed(vt.get())) {
    std::fputs("vterm-screen: cannot read standard input\n", stderr);
    return 1;
  }
  const std::string text = screenText(screen, cols, rows);
  // Flushing before the exit status is chosen lets a failed buffered write count.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
