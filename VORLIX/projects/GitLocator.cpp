/*
 * Tries fixed install places in order and asks which only when none of them holds an executable
 * git, putting its answer through the same check before returning it.
 */
#include "projects/GitLocator.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "base/TrimmedText.h"
#include "base/process/ProcessRunner.h"

namespace vorlix {
namespace {

constexpr double which_timeout_seconds = 3;
constexpr std::int64_t which_output_cap = 65536;

bool isExecutableFile(const std::string& path) {
  std::error_code error;
  // A folder can carry the execute bit too, hence the regular file test. It follows links, so a
  // link to an executable passes, and a missing path gives false without throwing.
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

const GitLocator& GitLocator::system() {
  static const GitLocator places{{"/usr/bin/git", "/opt/homebrew/bin/git", "/usr/local/bin/git"}, std::nullopt};
  return places;
}

std::optional<std::string> GitLocator::locate() const {
  for (const std::string& place : installPlaces) {
    if (isExecutableFile(place)) return place;
  }
  ProcessRunner::Spec spec;
  spec.launchPath = "/usr/bin/env";
  spec.arguments = {"which", "git"};
  if (whichEnvironment) {
    spec.extraEnvironment = *whichEnvironment;
    spec.replaceEnvironment = true;
  }
  spec.stdin = "";
  spec.timeout = which_timeout_seconds;
  spec.outputCap = which_output_cap;
  const ProcessRunner::Result which = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  // which exits nonzero when it finds nothing; a timeout is treated the same way.
  if (which.startFailed || which.timedOut || which.canceled || which.exitCode != 0) return std::nullopt;
  // which ends its answer with a line break, which would otherwise become part of the path being
  // checked.
  std::optional<std::string> named = trimmedNonEmpty(which.output);
  if (named && isExecutableFile(*named)) return named;
  return std::nullopt;
}

}  // namespace vorlix
