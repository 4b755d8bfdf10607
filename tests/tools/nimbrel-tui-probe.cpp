// nimbrel-tui-probe: asks the controlling terminal what it supports, as a
// terminal interface does at its start, and prints each capability found,
// one "name value" line each, once the terminal is reset. How the kit's
// detection is checked against real terminals. Exits 1, with the error on
// standard error, when the terminal cannot be opened or written.

#include <cstdio>
#include <string_view>
#include <variant>

#include "platform/Environment.h"
#include "tui/InputParser.h"
#include "tui/Loop.h"
#include "tui/Tty.h"
#include "tui/Ui.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tui;

using ProbeEvent = std::variant<KeyPress, Mouse, ColorScheme, Winsize>;

std::string_view yesNo(bool value) { return value ? "true" : "false"; }

std::string_view nameOf(WidthMethod method) {
  switch (method) {
    case WidthMethod::unicode:
      return "unicode";
    case WidthMethod::wcwidth:
      return "wcwidth";
    case WidthMethod::no_zwj:
      return "no_zwj";
  }
  return "";
}

int failed(Error error) {
  std::fprintf(stderr, "nimbrel-tui-probe: error.%.*s\n", int(errorName(error).size()), errorName(error).data());
  return 1;
}

void printLine(std::string_view name, std::string_view value) {
  std::printf("%.*s %.*s\n", int(name.size()), name.data(), int(value.size()), value.data());
}

}  // namespace

int main() {
  char buffer[4096];
  Result<Tty> tty = Tty::init(buffer);
  if (!tty) return failed(tty.error());

  Loop<ProbeEvent> loop(tty->descriptor());
  InputParser parser;
  Ui ui(loop.state);
  Result<void> queried = loop.start(theme_browser_events, parser, heapAllocator());
  if (queried) queried = ui.queryTerminal(tty->writer, platform::processEnvironment());
  // The reader first: it must not see the reset's answers, if any.
  loop.stop();
  const bool in_band_resize = loop.state.in_band_resize.load();
  ui.deinit(nullptr, tty->writer);
  tty->deinit();
  if (!queried) return failed(queried.error());

  const Caps& caps = loop.state.caps;
  printLine("kitty_keyboard", yesNo(caps.kitty_keyboard));
  printLine("kitty_graphics", yesNo(caps.kitty_graphics));
  printLine("rgb", yesNo(caps.rgb));
  printLine("width_method", nameOf(caps.width_method));
  printLine("sgr_pixels", yesNo(caps.sgr_pixels));
  printLine("color_scheme_updates", yesNo(caps.color_scheme_updates));
  printLine("explicit_width", yesNo(caps.explicit_width));
  printLine("scaled_text", yesNo(caps.scaled_text));
  printLine("multi_cursor", yesNo(caps.multi_cursor));
  printLine("in_band_resize", yesNo(in_band_resize));
  printLine("sgr_form", ui.sgr == SgrForm::legacy ? "legacy" : "standard");
  return 0;
}
