/*
 * Builds a shell command from the user's editor and the configuration file's path and lets the
 * shell take over this process. run first loads the configuration, which may create the file, then
 * finds the path, picks the editor and joins the two with editorCommand. On success nothing after
 * the replacement runs, so the code that follows it deals only with failure.
 */
#include "cli/EditConfig.h"

#include "base/TextBuffer.h"
#include "cli/ShellEscapeWriter.h"
#include "config/Config.h"
#include "config/PreferredConfigFile.h"
#include "platform/SpawnChild.h"

namespace nimbrel::cli::editConfig {

namespace {

constexpr std::string_view no_editor_text =
    "The $EDITOR or $VISUAL environment variable is not set or is empty.\n"
    "\n"
    "This environment variable is required to edit the Nimbrel configuration\n"
    "via this CLI command. Please set the environment variable to your preferred\n"
    "terminal text editor and try again.\n"
    "\n"
    "If you prefer to edit the configuration file another way,\n"
    "you can find the configuration file at the following path:\n"
    "\n";

// Begins with the full stop that ends the error's name: "error." + "FileNotFound" + ".".
constexpr std::string_view exec_failed_text =
    ".\n"
    "\n"
    "This is usually due to the executable path not existing, invalid\n"
    "permissions, or the shell environment not being set up\n"
    "correctly.\n"
    "\n";

// The path as a link to itself, for terminals that open links.
Result<void> writeNoEditor(input::Writer& err, std::string_view path) {
  // OSC 8 sequences: the first opens the link with its target, then comes the visible path, and
  // the one with an empty target closes the link.
  return input::writeAll(err, {no_editor_text, "\x1b]8;;file://", path, "\x1b\\", path, "\x1b]8;;\x1b\\\n"});
}

Result<void> writeExecFailed(input::Writer& err, Error error, std::string_view editor, std::string_view path) {
  return input::writeAll(err, {"Failed to execute the editor. Error code=error.", errorName(error), exec_failed_text,
                               "Editor: ", editor, "\nPath: ", path, "\n"});
}

}  // namespace

std::optional<std::string_view> chooseEditor(const platform::Environment& environment) noexcept {
  // The first non-empty value wins, so an empty VISUAL falls through to EDITOR.
  for (const std::string_view name : {"VISUAL", "EDITOR"}) {
    const std::optional<std::string_view> value = environment.variable(name);
    if (value && !value->empty()) return value;
  }
  return std::nullopt;
}

Result<AllocatedText> editorCommand(Allocator& allocator, std::string_view editor, std::string_view path) noexcept {
  TextBuffer command(allocator);
  // The editor goes in unquoted so that the shell splits it: "code --wait" becomes a program and
  // its argument.
  TRY(command.write(editor));
  TRY(command.write(" "));
  ShellEscapeWriter quoted(command);
  TRY(quoted.write(path));
  // Ends the quoted word, so it has to come before the text is taken.
  TRY(quoted.finish());
  return command.take();
}

Result<std::uint8_t> run(const Surroundings& surroundings, input::Writer& err) noexcept {
  Allocator& allocator = heapAllocator();
  // Loaded for the template it writes where no file exists yet.
  TRY(config::Config::load(allocator, surroundings.config));
  const platform::Environment& environment = surroundings.config.environment;
  // Looked up after loading, as a file written there may be the one to edit.
  const platform::AllocatedPath path = TRY(config::preferredDefaultFilePath(allocator, environment));
  const std::optional<std::string_view> editor = chooseEditor(environment);
  if (!editor) {
    TRY(writeNoEditor(err, path.view()));
    return 1;
  }
  const AllocatedText command = TRY(editorCommand(allocator, *editor, path.view()));
  char flag[] = "-c";
  // The whole command is the single argument of "-c", and the null pointer ends the list. The
  // casts only satisfy the parameter type.
  char* const arguments[] = {const_cast<char*>(surroundings.shell), flag, const_cast<char*>(command.c_str()), nullptr};
  const Result<void> replaced = platform::replaceProcess(surroundings.shell, arguments);
  // replaceProcess comes back only when it failed, so the error is read without a check.
  TRY(writeExecFailed(err, replaced.error(), *editor, path.view()));
  return 1;
}

}  // namespace nimbrel::cli::editConfig
