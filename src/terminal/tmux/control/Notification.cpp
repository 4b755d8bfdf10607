/*
 * Turns a notification into the text that log lines show. `format` writes the wrapper and the tag
 * name that the payload's index selects, then lets a visitor write the value. Payloads with fields
 * become records, in which numbers are decimal and strings are lists of byte values; replies
 * become quoted text, and payloads without fields become "void". The writer's first error ends the
 * call through TRY, and what was written before it stays written.
 */
#include "terminal/tmux/control/Notification.h"

#include <array>
#include <initializer_list>

namespace nimbrel::terminal::tmux::control {

namespace {

using input::Writer;

// Indexed by `payload.index()`, so the names must stand in the order of `Payload`'s alternatives:
// `WindowAdd` is index 8 and finds "window_add". The size comes from the variant, so a name too
// many does not compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, std::variant_size_v<Notification::Payload>> tag_names = {
    "enter",
    "exit",
    "block_end",
    "block_err",
    "output",
    "session_changed",
    "sessions_changed",
    "layout_change",
    "window_add",
    "window_renamed",
    "window_pane_changed",
    "client_detached",
    "client_session_changed",
};

// "{ 104, 105 }"; an empty string gives "{  }".
Result<void> writeByteList(Writer& out, std::string_view bytes) noexcept {
  TRY(out.write("{ "));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) TRY(out.write(", "));
    // `char` may be signed; without the cast to `unsigned char` the byte 0xff could turn into
    // 4294967295 instead of 255.
    TRY(input::writeDecimal(out, unsigned(static_cast<unsigned char>(bytes[i]))));
  }
  return out.write(" }");
}

// The alternative that `value` holds decides the form: a number is written in decimal, a string as
// a byte list.
struct Field {
  std::string_view name;
  std::variant<std::uint64_t, std::string_view> value;
};

// ".{ .pane_id = 1, .data = { 104, 105 } }"
Result<void> writeRecord(Writer& out, std::initializer_list<Field> fields) noexcept {
  TRY(out.write(".{ "));
  bool first = true;
  for (const Field& field : fields) {
    TRY(out.write(first ? "." : ", ."));
    first = false;
    TRY(out.write(field.name));
    TRY(out.write(" = "));
    if (const auto* number = std::get_if<std::uint64_t>(&field.value)) {
      TRY(input::writeDecimal(out, *number));
    } else {
      TRY(writeByteList(out, std::get<std::string_view>(field.value)));
    }
  }
  return out.write(" }");
}

// A reply's text between double quotes, without the white space around it.
Result<void> writeReply(Writer& out, std::string_view text) noexcept {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  // Text of nothing but blanks has no first character to keep and becomes empty. Otherwise a last
  // one is sure to exist: in " ok\n" first is 1 and last is 2, so 2 + 1 - 1 = 2 bytes remain.
  text = first == std::string_view::npos ? std::string_view()
                                         : text.substr(first, text.find_last_not_of(blanks) + 1 - first);
  TRY(out.write("\""));
  TRY(out.write(text));
  return out.write("\"");
}

// The visitor for `Payload`. `std::visit` needs an overload for each alternative, so a new
// notification does not compile until it has one here.
struct PayloadWriter {
  Writer& out;

  Result<void> operator()(Enter) const noexcept { return out.write("void"); }
  Result<void> operator()(Exit) const noexcept { return out.write("void"); }
  Result<void> operator()(SessionsChanged) const noexcept { return out.write("void"); }
  Result<void> operator()(BlockEnd n) const noexcept { return writeReply(out, n.data); }
  Result<void> operator()(BlockErr n) const noexcept { return writeReply(out, n.data); }
  Result<void> operator()(Output n) const noexcept {
    return writeRecord(out, {{"pane_id", n.pane_id}, {"data", n.data}});
  }
  Result<void> operator()(SessionChanged n) const noexcept {
    return writeRecord(out, {{"id", n.id}, {"name", n.name}});
  }
  Result<void> operator()(LayoutChange n) const noexcept {
    return writeRecord(out, {{"window_id", n.window_id},
                             {"layout", n.layout},
                             {"visible_layout", n.visible_layout},
                             {"raw_flags", n.raw_flags}});
  }
  Result<void> operator()(WindowAdd n) const noexcept { return writeRecord(out, {{"id", n.id}}); }
  Result<void> operator()(WindowRenamed n) const noexcept { return writeRecord(out, {{"id", n.id}, {"name", n.name}}); }
  Result<void> operator()(WindowPaneChanged n) const noexcept {
    return writeRecord(out, {{"window_id", n.window_id}, {"pane_id", n.pane_id}});
  }
  Result<void> operator()(ClientDetached n) const noexcept { return writeRecord(out, {{"client", n.client}}); }
  Result<void> operator()(ClientSessionChanged n) const noexcept {
    return writeRecord(out, {{"client", n.client}, {"session_id", n.session_id}, {"name", n.name}});
  }
};

}  // namespace

Result<void> Notification::format(Writer& out) const noexcept {
  TRY(out.write("terminal.tmux.control.Notification{ ."));
  TRY(out.write(tag_names[payload.index()]));
  TRY(out.write(" = "));
  TRY(std::visit(PayloadWriter{out}, payload));
  return out.write(" }");
}

}  // namespace nimbrel::terminal::tmux::control
