/*
 * Writes the version and usage texts piece by piece straight to the writer, without building them
 * in memory first. Each write goes through TRY, so the first failure ends the function and
 * whatever was written before it stays written. The version text wraps its title in a terminal
 * hyperlink when asked to and ends in aligned configuration lines; the usage text places the list
 * of actions between two fixed parts.
 */
#include "cli/VersionHelp.h"

#include <array>
#include <string_view>

#include "cli/Action.h"

namespace nimbrel::cli {

namespace {

// An OSC 8 hyperlink with empty parameters: the address follows, then the string terminator. The
// same sequence with no address closes the link.
constexpr std::string_view link_open = "\x1b]8;;";
constexpr std::string_view string_terminator = "\x1b\\";

// "  - label         : value", the label padded to 14 columns.
Result<void> writeConfigLine(input::Writer& out, std::string_view label, std::string_view suffix,
                             std::string_view value) {
  // Label and suffix count together: "gcc" and " version" make 11, so 3 blanks follow. A longer
  // label gets no blanks and pushes its colon to the right.
  constexpr std::size_t label_width = 14;
  TRY(out.write("  - "));
  TRY(out.write(label));
  TRY(out.write(suffix));
  for (std::size_t width = label.size() + suffix.size(); width < label_width; ++width) TRY(out.write(" "));
  TRY(out.write(": "));
  TRY(out.write(value));
  return out.write("\n");
}

constexpr std::string_view usage =
    "Usage: nimbrel [+action] [options]\n"
    "\n"
    "Run the Nimbrel terminal emulator or a specific helper action.\n"
    "\n"
    "If no `+action` is specified, run the Nimbrel terminal emulator.\n"
    "All configuration keys are available as command line options.\n"
    "To specify a configuration key, use the `--<key>=<value>` syntax\n"
    "where key and value are the same format you'd put into a configuration\n"
    "file. For example, `--font-size=12` or `--font-family=\"Fira Code\"`.\n"
    "\n"
    "To see a list of all available configuration options, please see\n"
    "the `src/config/Config` file. A future update will allow seeing\n"
    "the list of configuration options from the command line.\n"
    "\n"
    "A special command line argument `-e <command>` can be used to run\n"
    "the specific command inside the terminal emulator. For example,\n"
    "`nimbrel -e top` will run the `top` command inside the terminal.\n"
    "\n"
    "On macOS, launching the terminal emulator from the CLI is not\n"
    "supported and only actions are supported. Use `open -na Nimbrel.app`\n"
    "instead, or `open -na nimbrel.app --args --foo=bar --baz=quz` to pass\n"
    "arguments.\n"
    "\n"
    "Available actions:\n"
    "\n";

// The leading newline sets this off from the list of actions, as the blank line at the end of
// `usage` does before it.
constexpr std::string_view usage_end =
    "\n"
    "Specify `+<action> --help` to see the help for a specific action,\n"
    "where `<action>` is one of actions listed above.\n";

}  // namespace

Result<void> writeVersion(input::Writer& out, const BuildInfo& info, bool terminal) noexcept {
  if (terminal) {
    TRY(out.write(link_open));
    TRY(out.write(info.commit_link_prefix));
    TRY(out.write(info.commit));
    TRY(out.write(string_terminator));
  }
  TRY(out.write(info.app_name));
  TRY(out.write(" "));
  TRY(out.write(info.app_version));
  TRY(out.write("\n\n"));
  // Without this the rest of the output would belong to the link as well. The newlines after the
  // title are still inside it.
  if (terminal) {
    TRY(out.write(link_open));
    TRY(out.write(string_terminator));
  }
  TRY(out.write("Version\n  - version: "));
  TRY(out.write(info.app_version));
  TRY(out.write("\n  - terminal engine: nimbrel "));
  TRY(out.write(info.core_version));
  TRY(out.write("\n  - channel: "));
  TRY(out.write(info.channel));
  TRY(out.write("\nBuild Config\n"));
  TRY(writeConfigLine(out, info.toolchain, " version", info.toolchain_version));
  TRY(writeConfigLine(out, "build mode", {}, info.build_mode));
  TRY(writeConfigLine(out, "app runtime", {}, info.app_runtime));
  TRY(writeConfigLine(out, "font engine", {}, info.font_engine));
  TRY(writeConfigLine(out, "renderer", {}, info.renderer));
  return writeConfigLine(out, "libsandur", {}, info.event_loop);
}

Result<void> writeUsage(input::Writer& out) noexcept {
  TRY(out.write(usage));
  // Relies on the Action values running from 0 to action_count - 1 without gaps, since each index
  // is cast to an Action.
  for (std::size_t i = 0; i < action_count; ++i) {
    TRY(out.write("  +"));
    TRY(out.write(actionName(Action(i))));
    TRY(out.write("\n"));
  }
  return out.write(usage_end);
}

}  // namespace nimbrel::cli
