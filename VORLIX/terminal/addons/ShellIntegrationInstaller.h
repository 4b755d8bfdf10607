#pragma once

// Offers to add two lines to the user's shell start-up file (the rc file)
// that source the core's integration script for the shell, for the shells a
// pane's own injection does not reach: one started by hand, over ssh, or by
// a wrapper set as the command. The source line is guarded by
// NIMBREL_RESOURCES_DIR, so it does nothing in shells started outside the
// application. An older form of the line, which sourced the script through
// VORLIX_RESOURCES_DIR, is rewritten into the current one. "Not now" and
// "Don't ask again" snooze the automatic offer; the offer asked for from a
// pane comes regardless. Main thread.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/Date.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Task.h"
#include "base/WindowId.h"

namespace vorlix {

class ShellIntegrationInstaller {
 public:
  enum class Shell { zsh, bash, fish };
  using Clock = std::function<Date()>;

  static constexpr std::string_view marker = "# VORLIX-shell-integration";
  static constexpr const char* snoozeDefaultsKey = "vorlix.shellIntegration.snoozeUntil";
  static constexpr int notNowDays = 7;
  static constexpr int dontAskAgainDays = 3650;

  // The offer's buttons, in the order shown.
  enum class Response { install, notNow, dontAskAgain };

  // Over the process's environment, the resources folder the core found
  // and the standard defaults; made on first use.
  static ShellIntegrationInstaller& shared();

  // SHELL and HOME come from `environment`, the scripts from
  // `resourcesFolder` (none: there are none). Both must outlive it.
  ShellIntegrationInstaller(const Environment& environment, std::optional<std::filesystem::path> resourcesFolder,
                            Defaults& defaults, Clock clock = Date::now);
  ShellIntegrationInstaller(const ShellIntegrationInstaller&) = delete;
  ShellIntegrationInstaller& operator=(const ShellIntegrationInstaller&) = delete;

  static std::string_view name(Shell shell);
  // Relative to the resources folder.
  static std::string_view scriptPath(Shell shell);
  static std::string sourceLine(Shell shell);
  static std::string legacySourceLine(Shell shell);

  // The last path component of SHELL, when it is exactly one of the shells.
  std::optional<Shell> detectShell() const;
  // In the home folder; nothing without one.
  std::optional<std::filesystem::path> rcFile(Shell shell) const;
  // Whether the resources folder holds the shell's script, which the line
  // sources: without it every new shell would print an error.
  bool hasScript(Shell shell) const;
  // Whether the rc file reads as UTF-8 text holding the marker.
  bool isInstalled(Shell shell) const;
  // Whether now is before the snooze date stored.
  bool isSnoozed() const;

  // Rewrites every legacy line of the rc file into the source line; any
  // failure leaves the file as it is, unreported.
  void migrateLegacyLine(Shell shell) const;
  // Appends an empty line, the marker line stamped with the current time
  // and the source line, unless the marker is there already; the rc file
  // it wrote to, or why nothing was written.
  Expected<std::filesystem::path> install(Shell shell) const;
  void snooze(int days);

  // Asks on `window` whether to install, unless the shell is unknown, has
  // no script or has the lines already, and acts on the answer.
  Task<void> offer(WindowId window);
  Task<void> handleOfferResponse(int response, Shell shell, WindowId window);
  Task<void> showInstalledConfirmation(Shell shell, WindowId window);

 private:
  std::string markerLine() const;

  const Environment* environment_;
  std::optional<std::filesystem::path> resources_folder_;
  Defaults* defaults_;
  Clock clock_;
};

}  // namespace vorlix
