// vorlix-shell-integration: the shell-integration installer of the
// application over the HOME and SHELL of its environment, for tests and
// reviewers.
//
//   vorlix-shell-integration detect      the shell SHELL names: zsh, bash or fish
//   vorlix-shell-integration rcfile      the shell's rc file
//   vorlix-shell-integration sourceline  the line that sources the shell's script
//   vorlix-shell-integration migrate     rewrites the rc file's legacy lines, silently
//   vorlix-shell-integration install     adds the lines to the rc file and prints its path
//
// When SHELL names no supported shell, or the installer fails, it prints
// "error: <message>" to standard error and exits with status 1. Exit 2 for
// a bad command line.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "base/Defaults.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "terminal/addons/ShellIntegrationInstaller.h"

namespace {

using vorlix::ShellIntegrationInstaller;
using Shell = ShellIntegrationInstaller::Shell;

constexpr std::string_view usage = "usage: vorlix-shell-integration detect|rcfile|sourceline|migrate|install\n";

int failed(std::string_view message) {
  fmt::print(stderr, "error: {}\n", message);
  return 1;
}

int rcFile(const ShellIntegrationInstaller& installer, Shell shell) {
  const std::optional<std::filesystem::path> file = installer.rcFile(shell);
  if (!file) return failed("no home folder");
  fmt::print("{}\n", file->string());
  return 0;
}

int install(const ShellIntegrationInstaller& installer, Shell shell) {
  const vorlix::Expected<std::filesystem::path> file = installer.install(shell);
  if (!file) return failed(file.error().message);
  fmt::print("{}\n", file->string());
  return 0;
}

constexpr std::array<std::string_view, 5> commands{"detect", "rcfile", "sourceline", "migrate", "install"};

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc == 2 ? argv[1] : "";
  if (std::find(commands.begin(), commands.end(), command) == commands.end()) {
    fmt::print(stderr, "{}", usage);
    return 2;
  }
  vorlix::MainThread::adopt();
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  ShellIntegrationInstaller& installer = ShellIntegrationInstaller::shared();
  const std::optional<Shell> shell = installer.detectShell();
  if (!shell) return failed("SHELL names no supported shell (zsh, bash or fish)");
  if (command == "detect") {
    fmt::print("{}\n", ShellIntegrationInstaller::name(*shell));
    return 0;
  }
  if (command == "rcfile") return rcFile(installer, *shell);
  if (command == "sourceline") {
    fmt::print("{}\n", ShellIntegrationInstaller::sourceLine(*shell));
    return 0;
  }
  if (command == "migrate") {
    installer.migrateLegacyLine(*shell);
    return 0;
  }
  return install(installer, *shell);
}
