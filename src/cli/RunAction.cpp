/*
 * Maps a command-line action to the function that carries it out and yields the exit status or an
 * error. run calls runAction, whose switch picks one runner. A runner typically reads its options
 * or raw argument words from the process, builds what the action needs, and hands over writers
 * that are flushed before it returns. Errors travel up through TRY, and run turns one of them,
 * ActionHelpRequested, into the action's help text on standard output.
 */
#include "cli/RunAction.h"

#include <unistd.h>

#include <memory>
#include <string_view>

#include "base/Arena.h"
#include "cli/ActionOptions.h"
#include "cli/BooAction.h"
#include "cli/BuildInfo.h"
#include "cli/CrashReport.h"
#include "cli/EditConfig.h"
#include "cli/ExplainConfig.h"
#include "cli/ListActions.h"
#include "cli/ListColors.h"
#include "cli/ListFonts.h"
#include "cli/ListKeybinds.h"
#include "cli/ListThemes.h"
#include "cli/NewWindow.h"
#include "cli/Printed.h"
#include "cli/ShowConfig.h"
#include "cli/ShowFace.h"
#include "cli/SshCacheAction.h"
#include "cli/ValidateConfig.h"
#include "cli/VersionHelp.h"
#include "config/Config.h"
#include "platform/BufferedFileWriter.h"
#include "platform/Directory.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/log/Log.h"

namespace nimbrel::cli {

namespace {

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

Result<std::uint8_t> runVersion() {
  return printed([&](input::Writer& out) { return writeVersion(out, buildInfo(), outputIsTerminal()); });
}

// Fills the options from the process's own arguments. If these cannot be obtained, that error is
// returned and nothing is parsed.
Result<void> parseOptions(std::span<const args::Option> options, const args::Settings& settings) {
  return args::parse(options, settings, TRY(platform::argsFromProcessInfo(heapAllocator())));
}

Result<std::uint8_t> runListFonts() {
  // The font system is passed on by reference, so it has to live here until the listing returns.
  const std::unique_ptr<platform::fonts::FontSystem> system = TRY(platform::fonts::FontSystem::create());
  return listFonts::run(heapAllocator(), TRY(platform::argsFromProcessInfo(heapAllocator())), {.system = *system});
}

Result<std::uint8_t> runListKeybinds() {
  // The arena is declared before the options and so destroyed after them; what parsing places in
  // it stays valid while they are used. The other runners with an arena keep this order.
  config::Arena memory;
  ListKeybindsOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  // The defaults read no file of the user's.
  const std::unique_ptr<config::Config> config =
      options.default_.value ? TRY(config::Config::makeDefault()) : TRY(config::Config::load());
  // The pretty form needs both a terminal and no plain option. In that case the docs option is not
  // consulted; it only chooses between the two text forms below.
  if (!options.plain.value && outputIsTerminal()) return listKeybinds::prettyPrint(heapAllocator(), config->keybind);
  const auto form = options.docs.value ? config::Keybinds::TextForm::documented : config::Keybinds::TextForm::plain;
  return printed([&](input::Writer& out) { return config->keybind.formatEntry("keybind", out, form); },
                 STDOUT_FILENO, 1024);
}

Result<std::uint8_t> runListColors() {
  config::Arena memory;
  ListColorsOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  // The colors are built with the same arena as the options, so they must not be used after this
  // function returns.
  const GrowableArray<listColors::NamedColor> colors = TRY(listColors::sortedColors(memory));
  // Columns are only for a terminal. Piped output, or the plain option, gets the plain form
  // instead.
  if (!options.plain.value && outputIsTerminal()) return listColors::printColumns(heapAllocator(), colors.items());
  return printed([&](input::Writer& out) { return listColors::writePlain(out, colors.items()); }, STDOUT_FILENO,
                 4096);
}

Result<std::uint8_t> runHelp() {
  config::Arena memory;
  HelpOptions options;
  // No other action sets help_words_are_options; the rest leave it at its default.
  TRY(parseOptions(options.options(), {.memory = memory, .help_words_are_options = true}));
  return printed([](input::Writer& out) { return writeUsage(out); });
}

// A failed listing is not flushed: what it left in the buffer is dropped.
Result<std::uint8_t> runListActions() {
  config::Arena memory;
  ListActionsOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  // printed would flush even after a failure, so the writer is used directly here: the first TRY
  // returns before the flush is reached.
  platform::BufferedFileWriter out(STDOUT_FILENO, 4096);
  TRY(listActions::generateReference(out, options.docs.value));
  TRY(out.flush());
  return 0;
}

Result<std::uint8_t> runShowConfig() {
  config::Arena memory;
  ShowConfigOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  return showConfig::run(options, {});
}

Result<std::uint8_t> runExplainConfig() {
  // The words go to the action unparsed, so it reads its own arguments. New window, show face and
  // crash report work the same way.
  platform::ArgIterator words = TRY(platform::argsFromProcessInfo(heapAllocator()));
  return explainConfig::run(words, platform::processEnvironment());
}

// Themes are looked up where the application looks: the user's folder,
// then the resources folder's.
Result<std::uint8_t> runValidateConfig(std::optional<std::string_view> resources_dir) {
  config::Arena memory;
  ValidateConfigOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  // Opened before any output is set up, so a failure here returns without the validation having
  // started.
  const platform::Directory working_directory = TRY(platform::Directory::open({}));
  const config::Surroundings surroundings{.resources_dir = resources_dir};
  // Validation reports on standard output alone; the error writer is left unnamed because nothing
  // is written to it.
  return withOutputs([&](input::Writer& out, input::Writer&) {
    return validateConfig::run(options.config_file.value, {surroundings, working_directory}, out);
  });
}

Result<std::uint8_t> runEditConfig() {
  config::Arena memory;
  NoOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  // No resources folder is given here, unlike in runValidateConfig, since runAction does not pass
  // one to this action.
  const config::Surroundings surroundings;
  // Only the error writer is handed on, so messages do not mix with standard output.
  return withOutputs([&](input::Writer&, input::Writer& err) { return editConfig::run({surroundings}, err); });
}

Result<std::uint8_t> runNewWindow() {
  platform::ArgIterator words = TRY(platform::argsFromProcessInfo(heapAllocator()));
  const platform::Directory working_directory = TRY(platform::Directory::open({}));
  return withOutputs([&](input::Writer&, input::Writer& err) {
    return newWindow::run(words, {platform::processEnvironment(), working_directory}, err);
  });
}

Result<std::uint8_t> runSshCache() {
  config::Arena memory;
  SshCacheOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  // Both writers are flushed even if the action fails, so messages written before an error still
  // appear.
  return withOutputs([&](input::Writer& out, input::Writer& err) {
    return sshCache::run(options, {platform::processEnvironment()}, out, err);
  });
}

Result<std::uint8_t> runListThemes(std::optional<std::string_view> resources_dir) {
  config::Arena memory;
  ListThemesOptions options;
  TRY(parseOptions(options.options(), {.memory = memory}));
  const listThemes::Surroundings surroundings{platform::processEnvironment(), resources_dir};
  return withOutputs(
      [&](input::Writer& out, input::Writer& err) {
        // The terminal check is made here and passed in as a plain value, so the listing gets the
        // answer along with its writers.
        return listThemes::run(memory, options, surroundings, outputIsTerminal(), out, err);
      },
      {.capacity = 4096});
}

Result<std::uint8_t> runBoo() {
  config::Arena memory;
  NoOptions options;
  // A parsing error, a request for help included, returns before anything is drawn.
  TRY(parseOptions(options.options(), {.memory = memory}));
  return boo::run(heapAllocator());
}

// Its face lines and its messages share standard output; the lines come
// first.
Result<std::uint8_t> runShowFace() {
  platform::ArgIterator words = TRY(platform::argsFromProcessInfo(heapAllocator()));
  const std::unique_ptr<platform::fonts::FontSystem> system = TRY(platform::fonts::FontSystem::create());
  // The catalog is made from the font system and declared after it, so it is destroyed first.
  const std::unique_ptr<platform::fonts::FontCatalog> catalog = TRY(platform::fonts::FontCatalog::create(*system));
  // Two separate buffers lead to one descriptor. The order comes from withOutputs flushing the
  // first writer before the second, and so holds for what is still buffered when the work ends.
  return withOutputs(
      [&](input::Writer& out, input::Writer& messages) {
        // Moving the words out of the captured variable is fine because withOutputs calls its work
        // exactly once.
        return showFace::run(heapAllocator(), std::move(words), *catalog, out, messages);
      },
      {.out = STDOUT_FILENO, .err = STDOUT_FILENO, .capacity = 1024});
}

Result<std::uint8_t> runCrashReport() {
  platform::ArgIterator words = TRY(platform::argsFromProcessInfo(heapAllocator()));
  return crashReport::run(heapAllocator(), words, platform::processEnvironment());
}

}  // namespace

Result<std::uint8_t> runAction(Action action, std::optional<std::string_view> resources_dir) noexcept {
  // There is no default case, so a compiler can warn when a new Action has no runner. A value that
  // matches no case falls through to NotImplemented. Only the theme listing and the validation
  // receive the resources folder.
  switch (action) {
    case Action::version:
      return runVersion();
    case Action::help:
      return runHelp();
    case Action::list_fonts:
      return runListFonts();
    case Action::list_keybinds:
      return runListKeybinds();
    case Action::list_themes:
      return runListThemes(resources_dir);
    case Action::list_colors:
      return runListColors();
    case Action::list_actions:
      return runListActions();
    case Action::ssh_cache:
      return runSshCache();
    case Action::edit_config:
      return runEditConfig();
    case Action::boo:
      return runBoo();
    case Action::show_config:
      return runShowConfig();
    case Action::validate_config:
      return runValidateConfig(resources_dir);
    case Action::show_face:
      return runShowFace();
    case Action::explain_config:
      return runExplainConfig();
    case Action::crash_report:
      return runCrashReport();
    case Action::new_window:
      return runNewWindow();
  }
  return fail(Error::NotImplemented);
}

Result<std::uint8_t> run(Action action, std::optional<std::string_view> resources_dir) noexcept {
  const Result<std::uint8_t> status = runAction(action, resources_dir);
  // A success or any other error goes back unchanged. The error is looked at only after the status
  // is known to be a failure.
  if (status || status.error() != Error::ActionHelpRequested) return status;

  platform::BufferedFileWriter out(STDOUT_FILENO);
  // Trouble with the help text becomes status 1 and a log entry rather than an error, so the
  // caller sees a finished action with a failing status.
  if (const Result<void> written = out.write(actionHelp(action)); !written) {
    log(Level::warning, defaultScope, "failed to write help text: {}\n", written.error());
    return 1;
  }
  // A successful write may only have filled the buffer, so a closed or full output can first show
  // up here and needs its own check.
  if (const Result<void> flushed = out.flush(); !flushed) {
    log(Level::warning, defaultScope, "failed to flush help text: {}\n", flushed.error());
    return 1;
  }
  // Asking for help counts as success, although the runner itself ended with an error.
  return 0;
}

}  // namespace nimbrel::cli
