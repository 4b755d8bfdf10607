/*
 * Runs the screen formatter into a writer on standard output that counts the line ends passing
 * through. Without the history, a selection narrows the output to the active area. For plain text,
 * the count then tells how many line ends to add so that each row has one.
 */
#include "ScreenPrint.h"

#include <cstdio>
#include <string_view>

#include "base/Writer.h"
#include "terminal/PageList.h"

namespace nimbrel::tools {

namespace {

using terminal::formatter::Format;

class StdoutWriter final : public input::Writer {
 public:
  Result<void> write(std::string_view bytes) noexcept override {
    for (const char c : bytes) line_ends += c == '\n';
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return fail(Error::WriteFailed);
    return {};
  }
  std::size_t line_ends = 0;
};

}  // namespace

bool printScreen(const terminal::Screen& screen, Format format, bool scrollback) {
  terminal::formatter::ScreenFormatter formatter;
  formatter.screen = &screen;
  formatter.opts.emit = format;
  formatter.opts.trim = format == Format::plain;
  std::size_t rows = screen.pages.total_rows;
  if (!scrollback) {
    const auto corner = [&](std::uint16_t x, std::uint32_t y) {
      return *screen.pages.pin({terminal::point::Tag::active, x, y});
    };
    // The corners are the first and last cells: 80 by 24 runs from (0, 0) to (79, 23).
    formatter.content.selection = terminal::Selection::untracked(
        corner(0, 0), corner(std::uint16_t(screen.cols() - 1), screen.rows() - 1u), false);
    rows = screen.rows();
  }
  StdoutWriter out;
  if (!formatter.format(out)) return false;
  if (format != Format::plain) return true;
  // The formatter leaves out trailing blank rows and the last line end.
  for (std::size_t line = out.line_ends; line < rows; ++line) {
    if (std::fputc('\n', stdout) == EOF) return false;
  }
  return true;
}

}  // namespace nimbrel::tools
