/*
 * Writes the reference of key binding actions, either as bare names or as sections of a name line
 * followed by indented help. Both walk the action tags in enumeration order; the sections gather
 * each help text in one reused buffer.
 */
#include "cli/ListActions.h"

#include "input/Action.h"

namespace nimbrel::cli::listActions {

namespace {

using input::Binding::ActionTag;

// Every line of the text, a last empty one (after a final line feed) left
// out; an empty line inside it becomes a line of two spaces.
Result<void> appendHelpText(TextBuffer& help, std::string_view text) noexcept {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a line feed `end` is npos and the rest is taken. "a\n\nb\n" gives "  a", "  " and "
    // b".
    TRY(appendHelpLine(help, text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return {};
}

Result<void> writeNames(input::Writer& out) noexcept {
  for (const ActionTag tag : input::enumValues<ActionTag>()) {
    TRY(input::writeAll(out, {input::Binding::tagName(tag), "\n"}));
  }
  return {};
}

Result<void> writeSections(input::Writer& out, Allocator& allocator) noexcept {
  TextBuffer help(allocator);
  for (const ActionTag tag : input::enumValues<ActionTag>()) {
    // Writes the previous section's help and a blank line; on the first pass the buffer is empty,
    // so the output begins with an empty line.
    TRY(input::writeAll(out, {help.text(), "\n"}));
    help.clear();
    TRY(writeNameLine(out, input::Binding::tagName(tag)));
    TRY(appendHelpText(help, input::Binding::help(tag)));
  }
  // The last section's help is still in the buffer.
  return out.write(help.text());
}

}  // namespace

Result<void> writeNameLine(input::Writer& out, std::string_view name) noexcept {
  return input::writeAll(out, {name, ":\n"});
}

Result<void> appendHelpLine(TextBuffer& help, std::string_view line) noexcept {
  // A failure of the buffer, whatever its cause, becomes WriteFailed.
  if (!help.write("  ") || !help.write(line) || !help.write("\n")) return fail(Error::WriteFailed);
  return {};
}

Result<void> generateReference(input::Writer& out, bool with_docs, Allocator& allocator) noexcept {
  return with_docs ? writeSections(out, allocator) : writeNames(out);
}

}  // namespace nimbrel::cli::listActions
