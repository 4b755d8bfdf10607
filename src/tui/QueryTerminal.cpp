// Learning what the terminal supports: one batch of queries, answered in
// order and ended by the device attributes answer, which every terminal
// gives.

#include <chrono>
#include <string_view>

#include "platform/Futex.h"
#include "tui/Ui.h"

namespace nimbrel::tui {
namespace {

constexpr std::string_view queries =
    "\x1b[?1016$p"            // pixel mouse coordinates known?
    "\x1b[?2027$p"            // grapheme clustering known?
    "\x1b[?2031$p"            // colour-scheme reports known?
    "\x1b[?2048h"             // in-band size reports on; a terminal that knows them sends its size
    "\x1b[H"                  // a space of explicit width one at the origin...
    "\x1b]66;w=1; \x1b\\"     //
    "\x1b[6n"                 // ...leaves the cursor at column 2 where widths are honoured
    "\x1b[H"                  // a space at scale two...
    "\x1b]66;s=2; \x1b\\"     //
    "\x1b[> q"                // multiple cursors
    "\x1b[6n"                 // ...leaves it at column 3 where scaling is honoured
    "\x1b[>0q"                // the terminal's name and version
    "\x1b[?u"                 // kitty keyboard flags
    "\x1b_Gi=1,a=q\x1b\\"     // kitty graphics
    "\x1b[c";                 // primary device attributes, answered last
static_assert(queries.size() == 102);

constexpr std::chrono::seconds answer_wait{1};

}  // namespace

Result<void> Ui::queryTerminal(FlushingWriter& writer, const platform::Environment& environment) noexcept {
  input.query_futex.store(0);
  input.queries_done.store(false);
  // Unless the batch went out, no answers are coming, and shift+F3 must
  // stay a key.
  const Result<void> sent = [&]() -> Result<void> {
    TRY(writer.write(queries));
    return writer.flush();
  }();
  if (!sent) {
    input.queries_done.store(true);
    return sent;
  }
  // Once: a wake, the timeout and a spurious return all end the wait.
  platform::waitOnWord(input.query_futex, 0, answer_wait);
  input.queries_done.store(true);

  Caps& caps = input.caps;
  const auto set = [&](std::string_view name) { return environment.variable(name).has_value(); };
  if (set("TERMUX_VERSION")) sgr = SgrForm::legacy;
  if (set("VHS_RECORD")) {
    caps.width_method.store(WidthMethod::wcwidth);
    caps.kitty_keyboard.store(false);
    sgr = SgrForm::legacy;
  }
  if (environment.variable("TERM_PROGRAM") == "vscode") sgr = SgrForm::legacy;
  if (set("VAXIS_FORCE_LEGACY_SGR")) sgr = SgrForm::legacy;
  if (set("VAXIS_FORCE_WCWIDTH")) caps.width_method.store(WidthMethod::wcwidth);
  if (set("VAXIS_FORCE_UNICODE")) caps.width_method.store(WidthMethod::unicode);
  screen.width_method = caps.width_method.load();

  if (caps.kitty_keyboard.load()) {
    TRY(sequences::pushKittyKeyboard(writer, kitty_keyboard_flags & 0x1F));
    TRY(writer.flush());
    state.kitty_keyboard = true;
  }
  if (caps.width_method.load() == WidthMethod::unicode && !caps.explicit_width.load()) {
    TRY(sequences::graphemeClusteringOn(writer));
  }
  return writer.flush();
}

}  // namespace nimbrel::tui
