/*
 * Finds the user's shell from SHELL, picks its start-up file and appends a marker line and a
 * guarded source line to it. The marker text in that file is the record of an installation: both
 * the installed check and the install itself search for it. An offer goes through detection,
 * script check, marker check, question and answer in that order, and the answer either writes the
 * file or stores a snooze date in the defaults. The offer doesn't look at the snooze date, so a
 * caller that must respect it has to ask first.
 */
#include "terminal/addons/ShellIntegrationInstaller.h"

#include <array>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/Interaction.h"
#include "base/Logger.h"
#include "base/SharedDateFormats.h"
#include "base/UserFolders.h"
#include "bridge/CoreResourcesFolder.h"
#include "terminal/addons/RcFile.h"

namespace vorlix {
namespace {

using Shell = ShellIntegrationInstaller::Shell;

constexpr Logger log{"ShellIntegrationInstaller"};
// A double, so that days times seconds is worked out in floating point, as the stored snooze date
// is.
constexpr double seconds_per_day = 86'400;

// One row of the table below. The views point at string literals, so they stay valid for the whole
// run.
struct ShellFacts {
  Shell shell;
  std::string_view name;
  // Relative to the home folder.
  std::string_view rcFile;
  std::string_view scriptPath;
  // Ends in the shell's own "and" plus a space, because the source command is appended directly to
  // it.
  std::string_view guard;
};

// bash reads .bash_profile in its place when there is one (see rcFile).
constexpr std::array<ShellFacts, 3> shells{{
    {Shell::zsh, "zsh", ".zshrc", "shell-integration/zsh/nimbrel-integration", "[ -n \"$NIMBREL_RESOURCES_DIR\" ] && "},
    {Shell::bash, "bash", ".bashrc", "shell-integration/bash/nimbrel.bash", "[ -n \"$NIMBREL_RESOURCES_DIR\" ] && "},
    {Shell::fish, "fish", ".config/fish/config.fish",
     "shell-integration/fish/vendor_conf.d/nimbrel-shell-integration.fish", "test -n \"$NIMBREL_RESOURCES_DIR\"; and "},
}};

// Indexes the table by the enumerator's value, so the rows must keep the order of the enum:
// Shell::fish is 2 and takes the third row.
const ShellFacts& facts(Shell shell) { return shells[static_cast<std::size_t>(shell)]; }

// Every occurrence of `from` in `text` made `to`.
std::string replacingAll(std::string_view text, std::string_view from, const std::string& to) {
  std::string result;
  for (std::size_t start = 0;;) {
    const std::size_t found = text.find(from, start);
    // With no further match `found` is npos and the count far exceeds what is left; substr stops
    // at the end, so the tail is still copied. For "aXbX" with X made Y the passes add "aY", "bY"
    // and an empty tail.
    result += text.substr(start, found - start);
    if (found == std::string_view::npos) return result;
    result += to;
    // Continues behind the match in the old text, so inserted text is not searched again. An empty
    // `from` would never advance, so it must hold something.
    start = found + from.size();
  }
}

AppError installError(std::string message) { return {"ShellIntegrationInstaller", 0, std::move(message), nullptr}; }

}  // namespace

ShellIntegrationInstaller& ShellIntegrationInstaller::shared() {
  static ShellIntegrationInstaller installer(Environment::process(), coreResourcesFolder(), Defaults::standard());
  return installer;
}

ShellIntegrationInstaller::ShellIntegrationInstaller(const Environment& environment,
                                                     std::optional<std::filesystem::path> resourcesFolder,
                                                     Defaults& defaults, Clock clock)
    : environment_(&environment),
      resources_folder_(std::move(resourcesFolder)),
      defaults_(&defaults),
      clock_(std::move(clock)) {}

std::string_view ShellIntegrationInstaller::name(Shell shell) { return facts(shell).name; }

std::string_view ShellIntegrationInstaller::scriptPath(Shell shell) { return facts(shell).scriptPath; }

// The variable goes into the file unexpanded: the shell resolves it at each start, and the quotes
// keep a folder with spaces in one piece.
std::string ShellIntegrationInstaller::sourceLine(Shell shell) {
  return fmt::format("{}source \"$NIMBREL_RESOURCES_DIR/{}\"", facts(shell).guard, facts(shell).scriptPath);
}

std::string ShellIntegrationInstaller::legacySourceLine(Shell shell) {
  return fmt::format("source \"$VORLIX_RESOURCES_DIR/{}\"", facts(shell).scriptPath);
}

std::optional<Shell> ShellIntegrationInstaller::detectShell() const {
  // An unset SHELL becomes an empty path, whose file name matches no row.
  const std::filesystem::path shell(environment_->variable("SHELL").value_or(""));
  for (const ShellFacts& known : shells) {
    if (shell.filename() == known.name) return known.shell;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ShellIntegrationInstaller::rcFile(Shell shell) const {
  const std::optional<std::filesystem::path> home = homeFolder(*environment_);
  if (!home) return std::nullopt;
  if (shell == Shell::bash) {
    std::error_code failed;
    // A failed check reads as "not there" and falls through to .bashrc.
    if (std::filesystem::path profile = *home / ".bash_profile"; std::filesystem::exists(profile, failed)) {
      return profile;
    }
  }
  return *home / facts(shell).rcFile;
}

bool ShellIntegrationInstaller::hasScript(Shell shell) const {
  if (!resources_folder_) return false;
  std::error_code failed;
  return std::filesystem::is_regular_file(*resources_folder_ / scriptPath(shell), failed);
}

bool ShellIntegrationInstaller::isInstalled(Shell shell) const {
  const std::optional<std::filesystem::path> file = rcFile(shell);
  if (!file) return false;
  const Expected<std::optional<std::string>> text = readRcFile(*file);
  // A missing file, an unreadable one and one without the marker all count as not installed.
  return text && *text && (*text)->find(marker) != std::string::npos;
}

bool ShellIntegrationInstaller::isSnoozed() const {
  // The comparison is strict, so the snooze is over at the stored second itself.
  return clock_().secondsSince1970() < defaults_->doubleValue(snoozeDefaultsKey);
}

// The rewritten line brings no marker with it, so a migrated file still counts as not installed.
void ShellIntegrationInstaller::migrateLegacyLine(Shell shell) const {
  const std::optional<std::filesystem::path> file = rcFile(shell);
  if (!file) return;
  const Expected<std::optional<std::string>> text = readRcFile(*file);
  if (!text || !*text) return;
  const std::string legacy = legacySourceLine(shell);
  // Leaves a file without the old line unwritten. The new line doesn't contain the old one, so a
  // second run ends here too.
  if ((*text)->find(legacy) == std::string::npos) return;
  static_cast<void>(replaceRcFile(*file, replacingAll(**text, legacy, sourceLine(shell))));
}

std::string ShellIntegrationInstaller::markerLine() const {
  // Must begin with the marker, which later searches look for; its leading # makes the whole line
  // a comment in all three shells.
  return fmt::format("{} — added {}", marker, formatDate(SharedDateFormat::iso8601, clock_()));
}

Expected<std::filesystem::path> ShellIntegrationInstaller::install(Shell shell) const {
  // Runs even when the marker is already there. Its failures are silent, but an unreadable file is
  // met again and reported by the read below.
  migrateLegacyLine(shell);
  const std::optional<std::filesystem::path> file = rcFile(shell);
  if (!file)
    return std::unexpected(installError(fmt::format("There is no home folder to hold {}.", facts(shell).rcFile)));
  std::error_code failed;
  // Matters mostly for fish, whose file lies two folders below home, in .config/fish.
  if (const std::filesystem::path folder = file->parent_path(); !std::filesystem::is_directory(folder, failed)) {
    std::filesystem::create_directories(folder, failed);
    if (failed) {
      return std::unexpected(installError(fmt::format("Couldn't create {}: {}", folder.string(), failed.message())));
    }
  }
  // Text that cannot be read must not become the empty text the lines are
  // appended to: replacing the file would lose it.
  Expected<std::optional<std::string>> read = readRcFile(*file);
  if (!read) return std::unexpected(read.error());
  std::string text = read->value_or(std::string());
  // Makes a repeated install succeed without writing, so the first timestamp stays.
  if (text.find(marker) != std::string::npos) return *file;
  // Empty text has no line break at its end either, so a new file begins with two empty lines.
  if (!text.ends_with('\n')) text += '\n';
  text += fmt::format("\n{}\n{}\n", markerLine(), sourceLine(shell));
  if (Expected<void> replaced = replaceRcFile(*file, text); !replaced) return std::unexpected(replaced.error());
  return *file;
}

void ShellIntegrationInstaller::snooze(int days) {
  defaults_->set(snoozeDefaultsKey, clock_().secondsSince1970() + days * seconds_per_day);
}

Task<void> ShellIntegrationInstaller::offer(WindowId window) {
  const std::optional<Shell> shell = detectShell();
  if (!shell) co_return;
  if (!hasScript(*shell)) {
    log.notice("no {} integration script in {}; shell integration is not offered", name(*shell),
               resources_folder_ ? resources_folder_->string() : std::string("a resources folder"));
    co_return;
  }
  if (isInstalled(*shell)) co_return;
  const std::optional<std::filesystem::path> file = rcFile(*shell);
  if (!file) co_return;
  const std::string shown = std::string(name(*shell));
  // The answer comes back as an index into this list, so the order must match Response.
  std::vector<std::string> buttons{"Install", "Not now", "Don't ask again"};
  SheetQuestion question(
      fmt::format("Install shell integration for {}?", shown),
      fmt::format("VORLIX's shell integration adds prompt markers, working-directory reporting, and quick-jump "
                  "support to your {} sessions. We'll append two lines to {}:\n\n{} — added <timestamp>\n{}\n\n"
                  "You can remove them at any time.",
                  shown, file->string(), marker, sourceLine(*shell)),
      std::move(buttons), window);
  question.style = SheetStyle::informational;
  // "Don't ask again" is a choice, not a cancel; Escape puts the offer off.
  question.lastButtonCancels = false;
  question.escapeButton = static_cast<int>(Response::notNow);
  // The file may change while the question is up; install reads it afresh and looks for the marker
  // again.
  const int response = co_await Interaction::shared().sheet(std::move(question));
  co_await handleOfferResponse(response, *shell, window);
}

// Takes a plain int because an answer need not be one of the three buttons.
Task<void> ShellIntegrationInstaller::handleOfferResponse(int response, Shell shell, WindowId window) {
  switch (response) {
    case static_cast<int>(Response::install): {
      const Expected<std::filesystem::path> installed = install(shell);
      if (installed) {
        co_await showInstalledConfirmation(shell, window);
      } else {
        co_await Interaction::shared().warning("Couldn't install shell integration.", installed.error().message,
                                               window);
      }
      co_return;
    }
    case static_cast<int>(Response::notNow):
      snooze(notNowDays);
      co_return;
    case static_cast<int>(Response::dontAskAgain):
      snooze(dontAskAgainDays);
      co_return;
    // Closed without a button: nothing is written or snoozed, so the next offer can come at once.
    default:
      co_return;
  }
}

Task<void> ShellIntegrationInstaller::showInstalledConfirmation(Shell shell, WindowId window) {
  co_await Interaction::shared().inform("Shell integration installed.",
                                        fmt::format("Open a new {} session to start using it.", name(shell)), window);
}

}  // namespace vorlix
