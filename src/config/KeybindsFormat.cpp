// The "keybind" value written back as entry lines, one for each action of
// each binding, which entries read back as the same bindings.

#include <utility>

#include "config/Config.h"
#include "config/Keybinds.h"

namespace nimbrel::config {

namespace {

using input::Writer;
using input::Binding::Action;
using input::Binding::Flags;
using input::Binding::Set;
using input::Binding::Trigger;

// The triggers from a root or table binding down to the one being written;
// each link lives on the stack of the call that walks into its nested set.
struct TriggerPath {
  const Trigger& trigger;
  const TriggerPath* outer;
};

Result<void> writePath(Writer& out, const TriggerPath& path) {
  if (path.outer != nullptr) {
    TRY(writePath(out, *path.outer));
    TRY(out.write(">"));
  }
  return path.trigger.format(out);
}

// The prefixes of the flags in which the binding differs from a plain
// entry's, so that it reads back with the same flags.
Result<void> writePrefixes(Writer& out, Flags flags) {
  const std::pair<bool, std::string_view> prefixes[] = {
      {flags.all, "all:"},
      {flags.global, "global:"},
      {!flags.consumed, "unconsumed:"},
      {flags.performable, "performable:"},
  };
  for (const auto& [set, prefix] : prefixes) {
    if (set) TRY(out.write(prefix));
  }
  return {};
}

// The action as an entry reads it back. An entry keeps a text parameter as
// written and its escapes are decoded only when the action is performed, so
// the text goes out as it is held: escaping it would double its
// backslashes. Only line feeds and carriage returns, which a line cannot
// hold, are escaped; decoding gives the same bytes.
Result<void> writeAction(Writer& out, const Action& action) {
  const auto* text = std::get_if<input::Binding::Text>(&action.param());
  if (text == nullptr) return action.format(out);
  TRY(out.write(input::Binding::tagName(action.tag())));
  TRY(out.write(":"));
  for (std::string_view rest = *text; !rest.empty();) {
    const std::size_t line_end = rest.find_first_of("\n\r");
    TRY(out.write(rest.substr(0, line_end)));
    if (line_end == std::string_view::npos) break;
    TRY(input::Binding::formatEscaped(rest.substr(line_end, 1), out));
    rest.remove_prefix(line_end + 1);
  }
  return {};
}

// What precedes a root binding in the documented form: an empty line and,
// for a leaf, its action's name and help as comment lines, the help a
// "#   " line for each of its lines.
Result<void> writeDocumentation(Writer& out, const Set::Value& value) {
  TRY(out.write("\n"));
  const auto* leaf = std::get_if<Set::Leaf>(&value);
  if (leaf == nullptr) return {};
  TRY(formatCommentLine(out, input::Binding::tagName(leaf->action.tag())));
  std::string_view help = input::Binding::help(leaf->action.tag());
  while (true) {
    const std::size_t line_end = help.find('\n');
    TRY(out.write("#   "));
    TRY(out.write(help.substr(0, line_end)));
    TRY(out.write("\n"));
    if (line_end == std::string_view::npos) return {};
    help.remove_prefix(line_end + 1);
  }
}

// Writes each line's text straight into its entry, however long.
class EntryLines {
 public:
  EntryLines(std::string_view key, Writer& out) noexcept : key_(key), out_(out) {}

  // The lines of one binding, found at `path` in the root set (no table) or
  // in a table, and of every binding below it, depth first.
  Result<void> formatEntries(std::string_view table, const TriggerPath& path, const Set::Value& value) {
    if (const auto* leader = std::get_if<Set::Leader>(&value)) {
      for (const Set::Bindings::Entry& entry : leader->set->bindings()) {
        TRY(formatEntries(table, {entry.key, &path}, entry.value));
      }
      return {};
    }
    if (const auto* leaf = std::get_if<Set::Leaf>(&value)) return writeBinding(table, path, leaf->flags, leaf->action);

    const auto& chained = std::get<Set::LeafChained>(value);
    TRY(writeBinding(table, path, chained.flags, chained.list().front()));
    for (const Action& action : chained.list().subspan(1)) {
      TRY(writeLine([&](Writer& line) -> Result<void> {
        TRY(line.write("chain="));
        return writeAction(line, action);
      }));
    }
    return {};
  }

 private:
  // "name/", the prefixes, the trigger path, "=" and the action.
  Result<void> writeBinding(std::string_view table, const TriggerPath& path, Flags flags, const Action& action) {
    return writeLine([&](Writer& line) -> Result<void> {
      if (!table.empty()) {
        TRY(line.write(table));
        TRY(line.write("/"));
      }
      TRY(writePrefixes(line, flags));
      TRY(writePath(line, path));
      TRY(line.write("="));
      return writeAction(line, action);
    });
  }

  template <class Compose>
  Result<void> writeLine(const Compose& compose) {
    return formatEntry(key_, compose, out_);
  }

  std::string_view key_;
  Writer& out_;
};

}  // namespace

Result<void> Keybinds::formatEntry(std::string_view key, Writer& out, TextForm form) const noexcept {
  if (set_.empty() && tables_.empty()) return config::formatEntry(key, "", out);

  EntryLines lines(key, out);
  for (const Set::Bindings::Entry& entry : set_.bindings()) {
    if (form == TextForm::documented) TRY(writeDocumentation(out, entry.value));
    TRY(lines.formatEntries({}, {entry.key, nullptr}, entry.value));
  }
  for (const Tables::Entry& table : tables_.entries()) {
    for (const Set::Bindings::Entry& entry : table.value->bindings()) {
      TRY(lines.formatEntries(table.key, {entry.key, nullptr}, entry.value));
    }
  }
  return {};
}

}  // namespace nimbrel::config
