/*
 * Reads a command from configuration text, writes it back and copies it into another arena.
 * Parsing picks the kind by prefix, then copies each text into the arena, so the command does not
 * depend on the caller's buffer but must not outlive that arena. The writer uses the same prefix
 * test as the parser, which is what makes its output read back as the same command.
 */
#include "config/Command.h"

#include "base/Blanks.h"

namespace nimbrel::config {

namespace {

constexpr std::string_view direct_prefix = "direct:";
constexpr std::string_view shell_prefix = "shell:";

// Spaces alone are trimmed, not tabs: "direct:\tvi" has "\tvi" as its program.
constexpr std::string_view trimSpaces(std::string_view text) { return trimBytes(text, " "); }

// The text before the first ":" with that ":", if it is one of the prefixes.
std::string_view prefixOf(std::string_view text) {
  for (const std::string_view prefix : {direct_prefix, shell_prefix}) {
    if (text.starts_with(prefix)) return prefix;
  }
  return {};
}

// Appends before it looks for the end, so the result has at least one argument, even for an empty
// text. "nvim  foo" splits into "nvim", "" and "foo", because the second space starts a new, empty
// piece.
Result<Command::Direct> splitArguments(std::string_view text, Arena& arena) {
  Command::Direct direct;
  for (;;) {
    const std::size_t space = text.find(' ');
    // If no space is left, the count is npos and substr takes all the remaining text as the last
    // argument.
    TRY(direct.args.append(arena, TRY(copyText(arena, text.substr(0, space)))));
    if (space == std::string_view::npos) return direct;
    text.remove_prefix(space + 1);
  }
}

}  // namespace

Result<Command> Command::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  if (!text) return fail(Error::ValueRequired);
  const std::string_view command = trimSpaces(*text);
  if (command.empty()) return fail(Error::ValueRequired);
  const std::string_view prefix = prefixOf(command);
  // Trimmed a second time for blanks after the prefix: without it, "direct:  nvim" would begin
  // with two empty arguments. With no prefix the size is 0 and the whole command stays.
  const std::string_view rest = trimSpaces(command.substr(prefix.size()));
  if (prefix == direct_prefix) return Command{TRY(splitArguments(rest, arena))};
  // Serves both "shell:" and text without a prefix; from here on the two are the same, so
  // "shell:ls" is later written as "ls".
  return Command{Shell{TRY(copyText(arena, rest))}};
}

Result<void> Command::format(input::Writer& out) const noexcept {
  if (const auto* shell = std::get_if<Shell>(&value)) {
    // An empty or prefixed-looking command line reads back only after "shell:".
    if (shell->command.empty() || !prefixOf(shell->command).empty()) TRY(out.write(shell_prefix));
    return out.write(shell->command);
  }
  TRY(out.write(direct_prefix));
  const auto& args = std::get<Direct>(value).args;
  // An empty argument writes nothing between its separators, which gives the two spaces that the
  // parser reads as an empty argument again.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) TRY(out.write(" "));
    TRY(out.write(args[i]));
  }
  return {};
}

Result<Command> Command::clone(Arena& arena) const noexcept {
  if (const auto* shell = std::get_if<Shell>(&value)) return Command{Shell{TRY(copyText(arena, shell->command))}};
  // Copying the Direct value alone would not be enough, since its texts would still point into the
  // old arena.
  const auto& args = std::get<Direct>(value).args;
  Direct copy;
  // Asks for room for the whole list once, as its final length is known.
  TRY(copy.args.reserve(arena, args.size()));
  for (const std::string_view arg : args) TRY(copy.args.append(arena, TRY(copyText(arena, arg))));
  return Command{copy};
}

}  // namespace nimbrel::config
