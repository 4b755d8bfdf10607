#include "projects/WorktreeRunner.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/TrimmedText.h"
#include "base/process/ProcessRunner.h"

namespace vorlix::WorktreeRunner {
namespace {

constexpr std::array<const char*, 3> install_places = {"/usr/bin/git", "/opt/homebrew/bin/git", "/usr/local/bin/git"};
constexpr double which_timeout_seconds = 3;
constexpr std::int64_t which_output_cap = 4096;

bool isExecutableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> gitExecutablePath() {
  for (const char* place : install_places) {
    if (isExecutableFile(place)) {
      return place;
    }
  }
  ProcessRunner::Spec spec;
  spec.launchPath = "/usr/bin/env";
  spec.arguments = {"which", "git"};
  spec.timeout = which_timeout_seconds;
  spec.outputCap = which_output_cap;
  const ProcessRunner::Result which = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  if (which.startFailed || which.timedOut) {
    return std::nullopt;
  }
  std::optional<std::string> named = trimmedNonEmpty(which.output);
  if (named && isExecutableFile(*named)) {
    return named;
  }
  return std::nullopt;
}

}  // namespace vorlix::WorktreeRunner
