#pragma once

// Runs the built vorlix for the action tests, with a home of its own: HOME
// and every XDG folder inside a temporary directory, so that nothing of the
// real user's is read or written. SHELL is /bin/sh, for which the first
// window offers no shell integration.

#include <filesystem>
#include <map>
#include <string>

#include "RunCommand.h"
#include "ShellWord.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::tools::testing {

// A copy of the built vorlix in `prefix`/bin, with the core's library in
// `prefix`/lib and nothing else: an installation without its resources or
// the application's image. Returns the copy's path.
inline std::string copyVorlix(const std::filesystem::path& prefix) {
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "lib");
  const std::filesystem::path built = NIMBREL_VORLIX;
  std::filesystem::copy_file(built, prefix / "bin/vorlix");
  std::filesystem::create_symlink(std::filesystem::canonical(built.parent_path() / "../lib/libnimbrel.so.1"),
                                  prefix / "lib/libnimbrel.so.1");
  return prefix / "bin/vorlix";
}

struct VorlixRun {
  int status = -1;
  std::string out;
  std::string err;
};

class VorlixHome {
 public:
  VorlixHome() {
    variables = {{"HOME", directory / "home"},
                 {"XDG_CONFIG_HOME", directory / "config"},
                 {"XDG_DATA_HOME", directory / "data"},
                 {"XDG_STATE_HOME", directory / "state"},
                 {"XDG_CACHE_HOME", directory / "cache"},
                 {"SHELL", "/bin/sh"}};
  }

  struct Options {
    // Set for this run only, beside the folders.
    std::map<std::string, std::string> variables = {};
    // A command that runs vorlix, such as "flock FILE".
    std::string before = "";
    // The folder it runs in, when not this one.
    std::string working = "";
    // The program, when not the built one.
    std::string program = NIMBREL_VORLIX;
  };

  // The shell command that runs vorlix with `arguments` as the shell reads
  // them. VISUAL, EDITOR, NIMBREL_LOG, NIMBREL_PAGER, PAGER and
  // NIMBREL_RESOURCES_DIR are unset unless given.
  std::string command(const std::string& arguments, const Options& options) const {
    std::string command = options.working.empty() ? "" : "cd " + shellWord(options.working) + " && ";
    command += options.before +
               " env -u VISUAL -u EDITOR -u NIMBREL_LOG -u NIMBREL_PAGER -u PAGER -u NIMBREL_RESOURCES_DIR";
    for (const auto& set : {variables, options.variables}) {
      for (const auto& [name, value] : set) command += " " + name + "=" + shellWord(value);
    }
    return command + " " + shellWord(options.program) + " " + arguments;
  }

  VorlixRun run(const std::string& arguments, const Options& options) const {
    const std::string err_file = directory / "stderr";
    CommandOutput output = runCommand(command(arguments, options) + " 2>" + shellWord(err_file));
    return {output.status, std::move(output.out), nimbrel::testing::readFile(err_file)};
  }
  VorlixRun run(const std::string& arguments) const { return run(arguments, Options{}); }

  nimbrel::testing::TemporaryDirectory directory;
  std::map<std::string, std::string> variables;
};

}  // namespace nimbrel::tools::testing
