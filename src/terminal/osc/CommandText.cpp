/*
 * Writes a Command as text through fmt, and gives the names of command tags and enumeration
 * values. The two formatters at the end wrap the context's output iterator in a ValueWriter, which
 * recurses through its `value` overloads: unions write a tag and visit their payload, records
 * write named fields, and leaves write numbers, names or byte lists. Names come from tables
 * indexed by variant position or enumerator value, so the tables must follow the order of the
 * declarations. The iterator is the writer's only state and each write replaces it, so a formatter
 * has to return `writer.out()`.
 */
#include "terminal/osc/CommandText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace nimbrel::terminal::osc {
namespace {

using Out = fmt::format_context::iterator;
using parsers::color::Dynamic;
using KittyRequest = kitty::color::OSC::Request;
using ColorRequest = parsers::color::Request;

// The tag names of the unions, in the order of their alternatives.
constexpr std::array<std::string_view, 25> command_tags = {
    "invalid",
    "change_window_title",
    "change_window_icon",
    "semantic_prompt",
    "clipboard_contents",
    "report_pwd",
    "mouse_shape",
    "color_operation",
    "kitty_color_protocol",
    "show_desktop_notification",
    "hyperlink_start",
    "hyperlink_end",
    "conemu_sleep",
    "conemu_show_message_box",
    "conemu_change_tab_title",
    "conemu_progress_report",
    "conemu_wait_input",
    "conemu_guimacro",
    "conemu_run_process",
    "conemu_output_environment_variable",
    "conemu_xterm_emulation",
    "conemu_comment",
    "kitty_text_sizing",
    "kitty_clipboard_protocol",
    "context_signal",
};
// Checks the length only. When alternatives of CommandVariant are reordered, the names must be
// moved by hand, or commands are written under the wrong tag.
static_assert(command_tags.size() == std::variant_size_v<CommandVariant>);
constexpr std::array<std::string_view, 4> color_request_tags = {"set", "query", "reset", "reset_palette"};
constexpr std::array<std::string_view, 3> color_target_tags = {"palette", "special", "dynamic"};
// Starts with "query" where color_request_tags starts with "set", so the two tables cannot be
// shared.
constexpr std::array<std::string_view, 3> kitty_request_tags = {"query", "set", "reset"};

// The names of enumeration values, indexed by value; empty entries are holes.
constexpr std::array<std::string_view, 8> namesOf(SemanticPrompt::Action) {
  // The unnamed parameter only selects the overload by its type; callers index the returned array
  // with the value itself.
  return {"fresh_line",
          "fresh_line_new_prompt",
          "new_command",
          "prompt_start",
          "end_prompt_start_input",
          "end_prompt_start_input_terminate_eol",
          "end_input_start_output",
          "end_command"};
}
constexpr std::array<std::string_view, 24> namesOf(ColorOperation::Op) {
  // osc_105 keeps its entry although no string yields it: osc_110 has the value 14 and must find
  // its name at index 14.
  return {"osc_4",   "osc_5",   "osc_10",  "osc_11",  "osc_12",  "osc_13",  "osc_14",  "osc_15",
          "osc_16",  "osc_17",  "osc_18",  "osc_19",  "osc_104", "osc_105", "osc_110", "osc_111",
          "osc_112", "osc_113", "osc_114", "osc_115", "osc_116", "osc_117", "osc_118", "osc_119"};
}
// Dynamic colours are numbered from 10, by the OSC that sets them.
// clang-format off
constexpr std::array<std::string_view, 20> namesOf(Dynamic) {
  // Ten holes cover 0 to 9, so Dynamic::cursor, which is 12, finds the third name after them.
  return {"", "", "", "", "", "", "", "", "", "",
          "foreground", "background", "cursor", "pointer_foreground", "pointer_background", "tektronix_foreground",
          "tektronix_background", "highlight_background", "tektronix_cursor", "highlight_foreground"};
}
// clang-format on
constexpr std::array<std::string_view, 5> namesOf(ConemuProgressReport::State) {
  return {"remove", "set", "error", "indeterminate", "pause"};
}
constexpr std::array<std::string_view, 3> namesOf(KittyTextSizing::VAlign) { return {"top", "bottom", "center"}; }
constexpr std::array<std::string_view, 3> namesOf(KittyTextSizing::HAlign) { return {"left", "right", "center"}; }
constexpr std::array<std::string_view, 2> namesOf(ContextSignal::Action) { return {"start", "end"}; }
constexpr std::array<std::string_view, 2> namesOf(Terminator) { return {"st", "bel"}; }

// A name with a reference to the value, not a copy. Fields are built inside the argument list of
// `record`, where even a temporary value lives until the call has returned; a Field kept longer
// could dangle.
template <class T>
struct Field {
  std::string_view name;
  const T& value;
};

template <class T>
Field<T> field(std::string_view name, const T& value) {
  return {name, value};
}

// Writes values in their text forms; `value` has one overload per kind of value.
class ValueWriter {
 public:
  explicit ValueWriter(Out out) : out_(out) {}

  Out out() const { return out_; }

  // Copies the characters as they are, with no quoting or escaping. It serves names and
  // punctuation; strings carried by a command go through `value`, which writes them as a ByteList.
  void put(std::string_view text) { out_ = std::copy(text.begin(), text.end(), out_); }

  // "{ .tag = payload }", after whatever names the union.
  template <class Variant, std::size_t count>
  void unionBody(const Variant& variant, const std::array<std::string_view, count>& tags) {
    put("{ .");
    // `tags` needs one name for each alternative, in the variant's order, as the subscript does no
    // range check.
    put(tags[variant.index()]);
    put(" = ");
    // Instantiated for each alternative, so a type added to a variant needs a `value` overload
    // that accepts it before this compiles.
    std::visit([&](const auto& payload) { value(payload); }, variant);
    put(" }");
  }

  // The dot takes the place of a type name. A query of palette entry 2 nests twice and reads ".{
  // .query = .{ .palette = 2 } }".
  template <class Variant, std::size_t count>
  void nestedUnion(const Variant& variant, const std::array<std::string_view, count>& tags) {
    put(".");
    unionBody(variant, tags);
  }

  // The fold writes the fields from left to right. The first separator opens the brace and the
  // later ones are ", .", so red reads ".{ .r = 255, .g = 0, .b = 0 }". Pass at least one field:
  // with none, only the closing " }" would be written.
  template <class... T>
  void record(const Field<T>&... fields) {
    std::string_view separator = ".{ .";
    ((put(separator), put(fields.name), put(" = "), value(fields.value), separator = ", ."), ...);
    put(" }");
  }

  // The separator is empty before the first item and ", " after it. An empty range gives "{  }",
  // with two spaces.
  template <class Range>
  void list(const Range& items) {
    put("{ ");
    std::string_view separator;
    for (const auto& item : items) {
      put(separator);
      value(item);
      separator = ", ";
    }
    put(" }");
  }

  void value(std::uint8_t number) { out_ = fmt::format_to(out_, "{}", number); }
  void value(std::uint16_t number) { out_ = fmt::format_to(out_, "{}", number); }
  // A string literal passed to `value` would land here and write "true", because a pointer
  // converts to bool in preference to std::string_view. Use `put` for literals.
  void value(bool flag) { put(flag ? "true" : "false"); }
  void value(std::string_view bytes) { out_ = fmt::format_to(out_, "{}", ByteList{bytes}); }
  void value(TerminatedString text) { value(text.view()); }

  // Serves the enumerations; a new one needs its own `namesOf` overload before it can be written.
  template <class Enum>
  requires std::is_enum_v<Enum>
  void value(Enum named) { out_ = fmt::format_to(out_, "{}", enumText(namesOf(named), unsigned(named))); }

  // The contained value is written without a wrapper: a progress of 50 reads "50", a missing one
  // "null".
  template <class T>
  void value(const std::optional<T>& optional) {
    if (optional) {
      value(*optional);
    } else {
      put("null");
    }
  }

  // Takes the types without members, such as HyperlinkEnd and ResetPalette, so that they need no
  // overload of their own. Once such a type gains a member it no longer matches and needs one.
  template <class Empty>
  requires std::is_empty_v<Empty>
  void value(const Empty&) { put("void"); }

  void value(const color::RGB& rgb) { record(field("r", rgb.r), field("g", rgb.g), field("b", rgb.b)); }

  // Colour operations (OSC 4, 5, 10-19, 104, 110-119).
  void value(const ColorRequest& request) { nestedUnion(request, color_request_tags); }
  // The Dynamic alternative has no overload of its own: it goes to the enumeration template and is
  // looked up in `namesOf`, while the other two are written as plain indexes.
  void value(const parsers::color::Target& target) { nestedUnion(target, color_target_tags); }
  void value(parsers::color::Palette palette) { value(palette.index); }
  void value(parsers::color::Special special) { value(special.index); }
  // Setting entry 1 to red gives ".{ .target = .{ .palette = 1 }, .color = .{ .r = 255, .g = 0, .b
  // = 0 } }" after the "set" tag.
  void value(const parsers::color::Set& set) { record(field("target", set.target), field("color", set.color)); }
  // The target is the whole payload, so it follows the tag directly, with no record and no
  // "target" field around it.
  void value(const parsers::color::Query& query) { value(query.target); }
  void value(const parsers::color::Reset& reset) { value(reset.target); }

  // The kitty colour protocol (OSC 21).
  void value(const KittyRequest& request) { nestedUnion(request, kitty_request_tags); }
  // Left to the fmt formatter of Kind rather than to a name table here.
  void value(const kitty::color::Kind& key) { out_ = fmt::format_to(out_, "{}", key); }
  void value(const kitty::color::OSC::Query& query) { value(query.key); }
  void value(const kitty::color::OSC::Set& set) { record(field("key", set.key), field("color", set.color)); }
  void value(const kitty::color::OSC::Reset& reset) { value(reset.key); }

  // The commands' payloads.
  void value(const ChangeWindowTitle& title) { value(title.value); }
  void value(const ChangeWindowIcon& icon) { value(icon.value); }
  void value(const SemanticPrompt& prompt) {
    record(field("action", prompt.action), field("options_unvalidated", prompt.options_unvalidated));
  }
  void value(const ClipboardContents& clipboard) {
    // The cast selects the 8-bit overload, so the letter is written as its number: "c" gives 99. A
    // plain char would fit the number and bool overloads equally well and not compile.
    record(field("kind", std::uint8_t(clipboard.kind)), field("data", clipboard.data));
  }
  // Here the string sits in a record, ".{ .value = ... }", while the window titles write theirs
  // bare. The payload's shape is part of the output, so the two forms are not interchangeable.
  void value(const ReportPwd& pwd) { record(field("value", pwd.value)); }
  void value(const MouseShape& shape) { record(field("value", shape.value)); }
  void value(const ColorOperation& operation) {
    // `requests` goes to the SegmentedList overload further down. The order of the overloads does
    // not matter, as member function bodies see the whole class.
    record(field("op", operation.op), field("requests", operation.requests), field("terminator", operation.terminator));
  }
  void value(const KittyColorProtocol& kitty) {
    record(field("list", kitty.list.items()), field("terminator", kitty.terminator));
  }
  void value(const ShowDesktopNotification& notification) {
    record(field("title", notification.title), field("body", notification.body));
  }
  void value(const HyperlinkStart& link) { record(field("id", link.id), field("uri", link.uri)); }
  void value(const ConemuSleep& sleep) { record(field("duration_ms", sleep.duration_ms)); }
  void value(const ConemuShowMessageBox& box) { value(box.value); }
  // A union of reset (no payload) and a new title.
  void value(const ConemuChangeTabTitle& title) {
    // The struct is no variant, so its tags are written by hand. A missing title becomes the
    // "reset" tag, not the "null" the optional overload would write.
    if (title.value) {
      put(".{ .value = ");
      value(*title.value);
      put(" }");
    } else {
      put(".{ .reset = void }");
    }
  }
  void value(const ConemuProgressReport& report) {
    record(field("state", report.state), field("progress", report.progress));
  }
  void value(const ConemuGuimacro& macro) { value(macro.value); }
  void value(const ConemuRunProcess& process) { value(process.value); }
  void value(const ConemuOutputEnvironmentVariable& variable) { value(variable.value); }
  void value(const ConemuXtermEmulation& emulation) {
    // Each field has three forms: "true", "false", or "null" when the option is absent.
    record(field("keyboard", emulation.keyboard), field("output", emulation.output));
  }
  void value(const ConemuComment& comment) { value(comment.value); }
  void value(const KittyTextSizing& sizing) {
    // The fields are listed by hand and come out in this order; a member added to the struct stays
    // out of the text until it is added here.
    record(field("scale", sizing.scale), field("width", sizing.width), field("numerator", sizing.numerator),
           field("denominator", sizing.denominator), field("valign", sizing.valign), field("halign", sizing.halign),
           field("text", sizing.text));
  }
  void value(const KittyClipboardProtocol& clipboard) {
    // A missing payload reads "null", which keeps it apart from one that is present but empty.
    record(field("metadata", clipboard.metadata), field("payload", clipboard.payload),
           field("terminator", clipboard.terminator));
  }
  void value(const ContextSignal& signal) {
    record(field("action", signal.action), field("id", signal.id), field("metadata", signal.metadata));
  }

  // Names the container type instead of taking any range, so it does not compete with the
  // overloads for strings and structs.
  template <class Item, std::size_t Inline>
  void value(const SegmentedList<Item, Inline>& items) {
    list(items);
  }
  template <class Item>
  void value(std::span<Item> items) {
    list(items);
  }

 private:
  Out out_;
};

// The same lookup as in ValueWriter, but returning the bare name. The array from `namesOf` is a
// temporary, yet its views point to string literals, which last for the whole program.
template <class Enum>
std::string_view nameOf(Enum value) {
  return enumText(namesOf(value), unsigned(value)).name;
}

}  // namespace

// Reads the table the formatters use, so both give the same tag: HyperlinkEnd is alternative 11
// and yields "hyperlink_end".
std::string_view tagName(const Command& command) noexcept { return command_tags[command.index()]; }

// One overload for each enumeration that has a `namesOf` table, as the tables and the `nameOf`
// template are local to this file.
std::string_view valueName(SemanticPrompt::Action value) noexcept { return nameOf(value); }
std::string_view valueName(ColorOperation::Op value) noexcept { return nameOf(value); }
std::string_view valueName(ConemuProgressReport::State value) noexcept { return nameOf(value); }
std::string_view valueName(KittyTextSizing::VAlign value) noexcept { return nameOf(value); }
std::string_view valueName(KittyTextSizing::HAlign value) noexcept { return nameOf(value); }
std::string_view valueName(ContextSignal::Action value) noexcept { return nameOf(value); }
std::string_view valueName(Terminator value) noexcept { return nameOf(value); }
std::string_view valueName(parsers::color::Dynamic value) noexcept { return nameOf(value); }

}  // namespace nimbrel::terminal::osc

using nimbrel::terminal::osc::command_tags;
using nimbrel::terminal::osc::ValueWriter;

fmt::format_context::iterator fmt::formatter<nimbrel::terminal::osc::Command>::format(
    const nimbrel::terminal::osc::Command& command, fmt::format_context& context) const {
  ValueWriter writer(context.out());
  // The type name goes directly before the brace, giving for instance "terminal.osc.Command{
  // .hyperlink_end = void }".
  writer.put("terminal.osc.Command");
  // The cast passes the std::variant base, so the template is deduced for the variant itself and
  // not for the derived struct.
  writer.unionBody(static_cast<const nimbrel::terminal::osc::CommandVariant&>(command), command_tags);
  return writer.out();
}

// The form for a command inside another value: a dot replaces the type name, as in ".{
// .hyperlink_end = void }".
fmt::format_context::iterator fmt::formatter<nimbrel::terminal::osc::NestedCommand>::format(
    nimbrel::terminal::osc::NestedCommand nested, fmt::format_context& context) const {
  ValueWriter writer(context.out());
  writer.nestedUnion(static_cast<const nimbrel::terminal::osc::CommandVariant&>(nested.command), command_tags);
  return writer.out();
}
