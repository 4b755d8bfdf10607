/*
 * Keeps a list of commands and a parallel list of C-style records in step while entries are
 * parsed, cloned or reset to the defaults. Additions first reserve room in both lists and then go
 * through one append step, which builds the record from the command. Writing turns the commands
 * into quoted, escaped fields that parsing accepts again.
 */
#include "config/RepeatableCommand.h"

#include "base/FieldList.h"
#include "config/CommandPaletteDefaults.h"
#include "config/Config.h"
#include "input/CommandAction.h"

namespace nimbrel::config {

namespace {

constexpr std::string_view key = "command-palette-entry";

// The command of one entry.
Result<input::Command> parseEntry(std::string_view text, Arena& arena) {
  input::Command command;
  bool has_title = false;
  bool has_action = false;
  FieldList fields(text);
  while (const std::optional<std::string_view> raw = TRY(fields.next())) {
    const std::optional<Field> field = splitField(*raw);
    if (!field) return fail(Error::InvalidValue);
    const std::string_view value = TRY(decodeValue(field->value, arena));
    TRY_MAP(input::Command::parseField(arena, command, field->name, value),
            [](Error error) { return error == Error::InvalidField ? Error::InvalidValue : error; });
    // The flags note that a field was present, not that it holds text: title:"" passes, a missing
    // title does not.
    has_title |= field->name == "title";
    has_action |= field->name == "action";
  }
  if (!has_title || !has_action) return fail(Error::InvalidValue);
  return command;
}

// Passes everything on with the escapes a quoted string decodes.
class EscapingWriter final : public input::Writer {
 public:
  explicit EscapingWriter(input::Writer& out) noexcept : out_(out) {}
  Result<void> write(std::string_view bytes) noexcept override { return input::Binding::formatEscaped(bytes, out_); }

 private:
  input::Writer& out_;
};

// Writes `prefix` and, between double quotes, what `write` writes, escaped.
template <class Write>
Result<void> writeQuoted(input::Writer& out, std::string_view prefix, Write write) {
  // The prefix and the quotes go straight to the output; only the text between them passes through
  // the escaping writer, which would otherwise escape the delimiters too.
  TRY(out.write(prefix));
  TRY(out.write("\""));
  EscapingWriter escaped(out);
  TRY(write(escaped));
  return out.write("\"");
}

Result<void> writeValue(const input::Command& command, input::Writer& out) {
  TRY(writeQuoted(out, "title:", [&](input::Writer& text) { return text.write(command.title); }));
  if (!command.description.empty()) {
    TRY(writeQuoted(out, ",description:", [&](input::Writer& text) { return text.write(command.description); }));
  }
  // Quoted as a whole, so that the commas of named fields stay inside it.
  return writeQuoted(out,
                     ",action:", [&](input::Writer& text) { return input::formatCommandAction(command.action, text); });
}

}  // namespace

Result<void> RepeatableCommand::reserveMore(Arena& arena, std::size_t count) noexcept {
  TRY(commands_.reserve(arena, commands_.size() + count));
  return embedded_.reserve(arena, embedded_.size() + count);
}

Result<void> RepeatableCommand::appendReserved(Arena& arena, const input::Command& command) noexcept {
  // Formatting the action may fail, so the record is complete before either list grows; otherwise
  // one list could be longer than the other. The record holds bare pointers into the command's
  // texts, whose storage must outlive it.
  const input::Command::Embedded embedded{
      // Action names are whole string literals, which end in a zero byte.
      .action_key = input::Binding::tagName(command.action.tag()).data(),
      .action = TRY(copyFormatted(arena, command.action)).data(),
      .title = command.title.data(),
      .description = command.description.data(),
  };
  TRY(commands_.append(arena, command));
  return embedded_.append(arena, embedded);
}

Result<void> RepeatableCommand::init(Arena& arena) noexcept {
  // Built aside and assigned only when complete, so a failure halfway leaves the present commands
  // in place.
  RepeatableCommand defaults;
  TRY(defaults.reserveMore(arena, default_commands.size()));
  for (const input::Command& command : default_commands) TRY(defaults.appendReserved(arena, command));
  *this = defaults;
  return {};
}

Result<void> RepeatableCommand::parseCLI(Arena& arena, std::optional<std::string_view> text) noexcept {
  // An empty list is written as a line without a value, and this branch reads that line back as an
  // empty list.
  if (!text || text->empty()) {
    *this = {};
    return {};
  }
  // If the entry then fails to parse, only spare room has been gained and the commands are the
  // same.
  TRY(reserveMore(arena, 1));
  return appendReserved(arena, TRY(parseEntry(*text, arena)));
}

Result<RepeatableCommand> RepeatableCommand::clone(Arena& arena) const noexcept {
  RepeatableCommand copy;
  TRY(copy.reserveMore(arena, commands_.size()));
  // The record is made from the cloned command, so its text pointers lead into the new arena and
  // not into the old one.
  for (const input::Command& command : commands()) TRY(copy.appendReserved(arena, TRY(command.clone(arena))));
  return copy;
}

Result<void> RepeatableCommand::format(input::Writer& out) const noexcept {
  if (commands_.size() == 0) return formatEntry(key, "", out);
  for (const input::Command& command : commands()) {
    TRY(formatEntry(key, [&](input::Writer& value) { return writeValue(command, value); }, out));
  }
  return {};
}

}  // namespace nimbrel::config
