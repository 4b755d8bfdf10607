/*
 * Turns a command into one shell line that starts bash or nushell with the integration. Both
 * functions go through the arguments once and quote those they keep into a TextBuffer. They return
 * nothing when there is no first argument or an option rules the integration out. The results are
 * copied to the arena at the end, since the buffer does not outlive the call.
 */
#include "termio/ShellRebuild.h"

#include <array>

#include "base/TextBuffer.h"
#include "termio/CommandArguments.h"
#include "termio/ShellWord.h"

namespace nimbrel::termio {

namespace {

// A group of short options that holds "c": the shell would run a command
// line of the user's instead of starting interactively.
bool runsCommandLine(std::string_view argument) {
  // "-lc" counts as well as "-c"; long options such as "--command" do not, so callers compare
  // those themselves.
  return argument.starts_with('-') && !argument.starts_with("--") && argument.contains('c');
}

bool endsOptions(std::string_view argument) { return argument == "--" || argument == "-"; }

// One space before every argument but the first.
Result<void> appendArgument(TextBuffer& text, std::string_view argument) {
  if (!text.text().empty()) TRY(text.write(" "));
  return writeShellWord(text, argument);
}

Result<void> appendRest(TextBuffer& text, CommandArguments& arguments) {
  while (const std::optional<std::string_view> argument = arguments.next()) TRY(appendArgument(text, *argument));
  return {};
}

}  // namespace

Result<std::optional<BashRebuild>> rebuildBashCommand(config::Arena& arena, const config::Command& command) noexcept {
  CommandArguments arguments = TRY(CommandArguments::init(heapAllocator(), command));
  const std::optional<std::string_view> first = arguments.next();
  if (!first) return std::nullopt;
  TextBuffer text(heapAllocator());
  TRY(appendArgument(text, *first));
  // Bash wants its long options before the single-letter ones, so this cannot go at the end of the
  // line.
  TRY(text.write(" --posix"));

  // Each flag once, in the order given: "1 --noprofile --norc" at most.
  std::array<char, 32> inject_bytes;
  // That longest text has 1+12+7 = 20 bytes, so it fits the 32.
  input::SpanWriter inject(inject_bytes);
  TRY(inject.write("1"));
  std::optional<std::string_view> rcfile;
  while (const std::optional<std::string_view> argument = arguments.next()) {
    if (*argument == "--norc" || *argument == "--noprofile") {
      // Neither flag is contained in the other, so a plain search is enough.
      if (!inject.written().contains(*argument)) {
        TRY(inject.write(" "));
        TRY(inject.write(*argument));
      }
    } else if (*argument == "--rcfile" || *argument == "--init-file") {
      // The argument after the option is taken as its file whatever it looks like; at the end of
      // the command the option is just dropped.
      if (const std::optional<std::string_view> file = arguments.next()) rcfile = file;
    } else if (*argument == "--posix" || runsCommandLine(*argument)) {
      return std::nullopt;
    } else if (endsOptions(*argument)) {
      TRY(appendArgument(text, *argument));
      // From here on even "-c" or "--norc" is copied without a look.
      TRY(appendRest(text, arguments));
      break;
    } else {
      TRY(appendArgument(text, *argument));
    }
  }

  BashRebuild rebuild{TRY(config::copyText(arena, text.text())), TRY(config::copyText(arena, inject.written())),
                      std::nullopt};
  if (rcfile) rebuild.rcfile = TRY(config::copyText(arena, *rcfile));
  return rebuild;
}

Result<std::optional<std::string_view>> rebuildNushellCommand(config::Arena& arena,
                                                             const config::Command& command) noexcept {
  CommandArguments arguments = TRY(CommandArguments::init(heapAllocator(), command));
  const std::optional<std::string_view> first = arguments.next();
  if (!first) return std::nullopt;
  TextBuffer text(heapAllocator());
  TRY(appendArgument(text, *first));
  // The quotes keep the module call one argument and stop the shell that runs the line from
  // expanding the star.
  TRY(text.write(" --execute 'use nimbrel *'"));

  while (const std::optional<std::string_view> argument = arguments.next()) {
    if (*argument == "--lsp" || *argument == "--command" || runsCommandLine(*argument)) return std::nullopt;
    TRY(appendArgument(text, *argument));
    // The marker itself is already in the text, so just what follows it is still to be added.
    if (endsOptions(*argument)) {
      TRY(appendRest(text, arguments));
      break;
    }
  }
  return TRY(config::copyText(arena, text.text()));
}

}  // namespace nimbrel::termio
