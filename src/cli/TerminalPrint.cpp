/*
 * Asks the kernel for a terminal's size and returns it in cells and pixels, rows first.
 */
#include "cli/TerminalPrint.h"

#include <sys/ioctl.h>

namespace nimbrel::cli {

Result<tui::Winsize> readTerminalSize(int descriptor) noexcept {
  winsize size{};
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return fail(Error::IoctlError);
  return tui::Winsize{size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace nimbrel::cli
