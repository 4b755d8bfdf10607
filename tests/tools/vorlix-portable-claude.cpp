// vorlix-portable setup and skills: the outside coding agent's project set-up
// and the skills in the user's home.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "agent/core/ClaudeCodeIntegration.h"
#include "base/Environment.h"
#include "vorlix-portable.h"

namespace {

namespace fs = std::filesystem;
namespace integration = vorlix::ClaudeCodeIntegration;

// Returns the status it was given, so a command can print and finish in one return statement.
// dump() without an indent stays on one line, as line breaks inside strings are escaped.
int answer(const nlohmann::json& value, int status = 0) {
  std::printf("%s\n", value.dump().c_str());
  return status;
}

// The default status 1 is for work that failed; the usage messages pass 2.
int failure(std::string_view text, int status = 1) { return answer({{"error", text}}, status); }

// The options of a command line: each "--name" with the value after it, or
// with none for a flag.
struct Options {
  // The first match wins: "--server a --server b" gives a.
  std::optional<std::string> value(std::string_view name) const {
    for (const auto& [option, text] : pairs) {
      if (option == name) return std::string(text);
    }
    return std::nullopt;
  }
  // Flags need this test: they are stored with empty text, so value() would return an empty string
  // for them, not their meaning.
  bool has(std::string_view name) const {
    for (const auto& [option, _] : pairs) {
      if (option == name) return true;
    }
    return false;
  }

  // In command-line order, repeats included. The views point into the argument strings, which must
  // outlive the Options.
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
};

// The options of `args` from `first` on; none when one is unknown or lacks
// its value.
std::optional<Options> readOptions(const std::vector<std::string_view>& args, std::size_t first,
                                   const std::vector<std::string_view>& valued,
                                   const std::vector<std::string_view>& flags = {}) {
  Options options;
  // When `first` lies beyond the end, the loop does not run and the result is empty options, not
  // none. Callers with required operands therefore check args.size() themselves.
  for (std::size_t index = first; index < args.size(); ++index) {
    const std::string_view option = args[index];
    if (std::ranges::find(flags, option) != flags.end()) {
      options.pairs.emplace_back(option, "");
    } else if (std::ranges::find(valued, option) != valued.end() && index + 1 < args.size()) {
      // The increment consumes the value, so it is not read as an option on the next turn.
      // Whatever follows is taken as it stands: "--names --server" gives --names the value
      // "--server".
      options.pairs.emplace_back(option, args[++index]);
    } else {
      // Also reached when a valued option is the last word, since it has nothing to take.
      return std::nullopt;
    }
  }
  return options;
}

// Without --names, the built-in list is used. "a,b" gives a and b, "a,,b" keeps an empty name
// between them, "a," gives only a, and an empty value gives no names at all.
std::vector<std::string> namesOf(const Options& options) {
  const std::optional<std::string> listed = options.value("--names");
  if (!listed) return {integration::skillNames.begin(), integration::skillNames.end()};
  std::vector<std::string> names;
  std::stringstream stream(*listed);
  for (std::string name; std::getline(stream, name, ',');) names.push_back(name);
  return names;
}

int setup(const std::vector<std::string_view>& args) {
  // Options start at 3, after the command, the project and the guide file.
  const std::optional<Options> options = readOptions(args, 3, {}, {"--replace"});
  if (args.size() < 3 || !options) return failure("usage: setup PROJECT GUIDE-FILE [--replace]", 2);
  // Opened as binary so that the guide's line endings reach the project unchanged.
  std::ifstream guide_file{fs::path(args[2]), std::ios::binary};
  if (!guide_file) return failure("cannot read " + std::string(args[2]));
  std::stringstream guide;
  guide << guide_file.rdbuf();
  const integration::ProjectSetupReport report =
      integration::setUpProject(fs::path(args[1]), guide.str(), options->has("--replace"));
  // The summary is printed whether or not a step failed; only the exit status tells the two apart.
  return answer(report.summary(), report.hasFailure() ? 1 : 0);
}

int source(const std::vector<std::string_view>& args) {
  const std::optional<Options> options = readOptions(args, 2, {"--exe", "--resources"});
  if (!options) return failure("usage: skills source [--exe PATH] [--resources DIR]", 2);
  // Keeps an option that was not given as none instead of an empty path, so that
  // skillsSourceDirectory can tell the two apart.
  const auto path = [&options](std::string_view name) -> std::optional<fs::path> {
    if (const std::optional<std::string> value = options->value(name)) return fs::path(*value);
    return std::nullopt;
  };
  const std::optional<fs::path> found =
      integration::skillsSourceDirectory(vorlix::Environment::process(), path("--exe"), path("--resources"));
  // Finding no folder is a valid result here: it prints null and exits 0.
  return answer(found ? nlohmann::json(found->string()) : nlohmann::json(nullptr));
}

int install(const std::vector<std::string_view>& args) {
  const std::optional<Options> options = readOptions(args, 3, {"--server", "--names"});
  if (args.size() < 3 || !options) return failure("usage: skills install SOURCE [--server NAME] [--names N,...]", 2);
  // The target folder is settled before any skill is loaded, so without a home folder nothing is
  // read or written.
  const std::optional<fs::path> folder = integration::userSkillsDirectory(vorlix::Environment::process());
  if (!folder) return failure("no home folder");
  const std::vector<integration::Skill> skills =
      integration::loadSkills(fs::path(args[2]), namesOf(*options),
                              options->value("--server").value_or(std::string(integration::defaultServerName)));
  integration::installSkills(skills, *folder);
  // Made an array explicitly, because a default json would print null rather than [] when no skill
  // was loaded.
  nlohmann::json installed = nlohmann::json::array();
  // Lists the skills that loadSkills returned, not the names asked for, so the two can differ.
  for (const integration::Skill& skill : skills) installed.push_back(skill.name);
  return answer({{"directory", folder->string()}, {"installed", installed}});
}

int uninstall(const std::vector<std::string_view>& args) {
  // Options start at 2 because, unlike install, this command takes no source operand.
  const std::optional<Options> options = readOptions(args, 2, {"--names"});
  if (!options) return failure("usage: skills uninstall [--names N,...]", 2);
  const std::optional<fs::path> folder = integration::userSkillsDirectory(vorlix::Environment::process());
  if (!folder) return failure("no home folder");
  integration::uninstallSkills(namesOf(*options), *folder);
  return answer({{"directory", folder->string()}});
}

}  // namespace

// Expects the arguments without the program name. None leaves the command to main, which prints
// the general usage; once the first word is "skills", a missing or unknown subcommand is answered
// here with status 2.
std::optional<int> runClaudeCodeCommand(const std::vector<std::string_view>& args) {
  if (args.empty()) return std::nullopt;
  if (args[0] == "setup") return setup(args);
  if (args[0] != "skills") return std::nullopt;
  if (args.size() >= 2 && args[1] == "source") return source(args);
  if (args.size() >= 2 && args[1] == "install") return install(args);
  if (args.size() >= 2 && args[1] == "uninstall") return uninstall(args);
  return failure("usage: skills source|install|uninstall ...", 2);
}
