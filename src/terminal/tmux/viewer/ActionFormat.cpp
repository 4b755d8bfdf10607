// The text form of the viewer's actions in log lines.

#include <array>

#include "terminal/tmux/viewer/Action.h"

namespace nimbrel::terminal::tmux::viewer {

namespace {

using input::Writer;
using input::writeDecimal;

// Looked up by `payload.index()`, so the names must stand in the order of the alternatives in
// `Action::Payload`. An alternative added there without a name here still compiles and prints an
// empty tag.
constexpr std::array<std::string_view, std::variant_size_v<Action::Payload>> tag_names = {"exit", "command",
                                                                                          "windows"};

// `first` picks what goes before the name: " .id = " right after an opening brace, ", .width = "
// after an earlier field.
Result<void> writeField(Writer& out, bool first, std::string_view name) noexcept {
  TRY(out.write(first ? " ." : ", ."));
  TRY(out.write(name));
  return out.write(" = ");
}

// The root cell; its content is left out, as nested records are.
Result<void> writeCell(Writer& out, const Layout& cell) noexcept {
  TRY(out.write(".{"));
  TRY(writeField(out, true, "width"));
  TRY(writeDecimal(out, cell.width));
  TRY(writeField(out, false, "height"));
  TRY(writeDecimal(out, cell.height));
  TRY(writeField(out, false, "x"));
  TRY(writeDecimal(out, cell.x));
  TRY(writeField(out, false, "y"));
  TRY(writeDecimal(out, cell.y));
  TRY(writeField(out, false, "content"));
  TRY(out.write(".{ ... }"));
  return out.write(" }");
}

// Reads the end index through `layout_arena`, so a window must have its arena when it is logged.
Result<void> writeWindow(Writer& out, const Window& window) noexcept {
  TRY(out.write(".{"));
  TRY(writeField(out, true, "id"));
  TRY(writeDecimal(out, window.id));
  TRY(writeField(out, false, "width"));
  TRY(writeDecimal(out, window.width));
  TRY(writeField(out, false, "height"));
  TRY(writeDecimal(out, window.height));
  TRY(writeField(out, false, "layout_arena"));
  TRY(out.write(".{"));
  TRY(writeField(out, true, "buffer_list"));
  TRY(out.write(".{ ... }"));
  TRY(writeField(out, false, "end_index"));
  TRY(writeDecimal(out, window.layout_arena->endIndex()));
  TRY(out.write(" }"));
  TRY(writeField(out, false, "layout"));
  TRY(writeCell(out, window.layout));
  return out.write(" }");
}

}  // namespace

// The variant holds one alternative, so one of the three branches below writes the value between
// the shared opening and closing text.
Result<void> Action::format(Writer& out) const noexcept {
  TRY(out.write("terminal.tmux.viewer.Viewer.Action{ ."));
  TRY(out.write(tag_names[payload.index()]));
  TRY(out.write(" = "));
  if (std::holds_alternative<Exit>(payload)) TRY(out.write("void"));
  if (const auto* command = std::get_if<Command>(&payload)) {
    constexpr std::string_view blanks = " \t\r\n";
    std::string_view text = command->text;
    // Text of blanks alone makes the search return npos; the minimum turns that into the whole
    // length, which `remove_prefix` accepts.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(blanks)));
    // With nothing left, npos + 1 wraps to 0 and the text stays empty. For "a b\n" the last
    // non-blank is at 2, so 3 characters are kept.
    text = text.substr(0, text.find_last_not_of(blanks) + 1);
    TRY(out.write("\""));
    TRY(out.write(text));
    TRY(out.write("\""));
  }
  if (const auto* windows = std::get_if<Windows>(&payload)) {
    TRY(out.write("{ "));
    for (std::size_t i = 0; i < windows->windows.size(); ++i) {
      // An empty list writes no separator and comes out as "{  }", with two spaces.
      if (i != 0) TRY(out.write(", "));
      TRY(writeWindow(out, windows->windows[i]));
    }
    TRY(out.write(" }"));
  }
  return out.write(" }");
}

}  // namespace nimbrel::terminal::tmux::viewer
