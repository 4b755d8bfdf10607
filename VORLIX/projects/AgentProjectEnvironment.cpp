/*
 * Turns dotenv text into a map of variables and builds the variables that a project's commands run
 * with. Text is cut into lines, each line into a trimmed key and value, and protected keys are
 * dropped before anything is stored. `environment` starts from the project's id and name and lays
 * the file's values over them. It reads the file through EnvFileCache, which itself calls
 * `parseDotEnv`, so cached values have passed the same filter.
 */
#include "projects/AgentProjectEnvironment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "base/HomeRelativePath.h"
#include "base/TrimmedText.h"
#include "base/Utf8.h"
#include "projects/EnvFileCache.h"

namespace vorlix::AgentProjectEnvironment {
namespace {

// Upper-case, as isProtectedName compares them.
constexpr std::array<std::string_view, 76> protected_names{
    "PATH", "MANPATH", "INFOPATH", "DYLD_INSERT_LIBRARIES", "DYLD_LIBRARY_PATH", "DYLD_FRAMEWORK_PATH",
    "DYLD_FALLBACK_LIBRARY_PATH", "DYLD_FALLBACK_FRAMEWORK_PATH", "DYLD_ROOT_PATH", "DYLD_VERSIONED_LIBRARY_PATH",
    "DYLD_VERSIONED_FRAMEWORK_PATH", "DYLD_IMAGE_SUFFIX", "DYLD_PRINT_LIBRARIES", "DYLD_PRINT_OPTS", "LD_PRELOAD",
    "LD_LIBRARY_PATH", "LD_AUDIT", "LD_BIND_NOW", "LD_DEBUG", "BASH_ENV", "ENV", "ZDOTDIR", "ZSH_NAME", "SHELL",
    "PROMPT_COMMAND", "PS4", "BASH_FUNC", "IFS", "HISTFILE", "HISTFILESIZE", "HISTSIZE", "TMPDIR", "TMP", "TEMP",
    "NSUNBUFFEREDIO", "MALLOCLOGFILE", "MALLOC_LOG_FILE", "CDPATH", "HOSTALIASES", "NODE_OPTIONS", "PYTHONSTARTUP",
    "PYTHONPATH", "PYTHONHOME", "PYTHONINSPECT", "PERL5LIB", "PERL5OPT", "PERLIO", "RUBYLIB", "RUBYOPT",
    "JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "CLASSPATH", "GEM_PATH", "GEM_HOME", "RUSTC_WRAPPER",
    "CARGO_BUILD_RUSTC_WRAPPER", "GIT_SSH", "GIT_SSH_COMMAND", "GIT_EXTERNAL_DIFF", "GIT_PAGER", "GIT_EDITOR",
    "GIT_SEQUENCE_EDITOR", "GIT_CONFIG_GLOBAL", "GIT_CONFIG_SYSTEM", "GIT_CONFIG_NOSYSTEM", "GIT_DIR",
    "GIT_INDEX_FILE", "GIT_OBJECT_DIRECTORY", "GIT_ALTERNATE_OBJECT_DIRECTORIES", "EDITOR", "VISUAL", "PAGER",
    "MANPAGER", "LESSOPEN", "LESSCLOSE", "SSH_AUTH_SOCK"};
// These catch names the list does not spell out, such as LD_X. They must be upper-case too, as
// they are compared with the upper-cased name.
constexpr std::array<std::string_view, 3> protected_prefixes{"BASH_FUNC", "DYLD_", "LD_"};

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Returns views into `text`, which must outlive them. Whole scalars are decoded because a byte
// such as 0x85 can also be the tail of a longer character (C3 85 is one letter). In "A=1\r\nB=2"
// the "\r" ends "A=1", and the "\n" finds `at` equal to `start` and adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    if (isLineBreak(scalar.value)) {
      if (at > start) lines.push_back(text.substr(start, at - start));
      start = at + scalar.length;
    }
    at += scalar.length;
  }
  if (at > start) lines.push_back(text.substr(start));
  return lines;
}

// Without the length check a lone quote would match itself as both ends and be lost. No escapes
// are processed.
std::string_view unquoted(std::string_view value) {
  if (value.size() < 2) return value;
  const char first = value.front();
  if ((first == '"' || first == '\'') && value.back() == first) return value.substr(1, value.size() - 2);
  return value;
}

std::string upperASCII(std::string_view text) {
  std::string upper(text);
  // The lambda takes an unsigned char because std::toupper is undefined for negative values other
  // than EOF.
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

}  // namespace

// Listed names must match in full, prefixes only at the start: "path" is protected, "PATHS" is
// not.
bool isProtectedName(std::string_view name) {
  const std::string upper = upperASCII(name);
  return std::ranges::find(protected_names, upper) != protected_names.end() ||
         std::ranges::any_of(protected_prefixes, [&](std::string_view prefix) { return upper.starts_with(prefix); });
}

std::map<std::string, std::string> parseDotEnv(std::string_view text) {
  std::map<std::string, std::string> values;
  for (std::string_view line : splitLines(text)) {
    line = trimmingBlanks(line);
    if (line.empty() || line.starts_with('#')) continue;
    // Removes exactly one space after "export"; further blanks go when the key is trimmed.
    if (line.starts_with("export ")) line.remove_prefix(7);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trimmingBlanks(line.substr(0, equals));
    // Trimming comes before unquoting, so blanks inside the quotes survive: `A = ' b '` gives " b
    // ".
    const std::string_view value = unquoted(trimmingBlanks(line.substr(equals + 1)));
    // The key is tested after trimming, or `PATH = /x` would pass as "PATH ". A NUL would cut the
    // value short in a process environment, whose entries are C strings.
    if (key.empty() || isProtectedName(key) || value.find('\0') != std::string_view::npos) continue;
    values.insert_or_assign(std::string(key), std::string(value));
  }
  return values;
}

std::map<std::string, std::string> environment(const std::optional<UUID>& projectId,
                                               const std::vector<TerminalProject>& projects,
                                               const Environment& environment) {
  if (!projectId) return {};
  const auto project = std::ranges::find(projects, *projectId, &TerminalProject::id);
  if (project == projects.end()) return {};
  std::map<std::string, std::string> variables{{"VORLIX_PROJECT_ID", project->id.string()},
                                               {"VORLIX_PROJECT_NAME", project->name}};
  const std::string envFilePath = project->envFilePath.value_or("");
  // `envFile` is a view into `envFilePath`, so that string has to stay a named local.
  const std::string_view envFile = trimmingBlanks(envFilePath);
  if (envFile.empty()) return variables;
  if (std::optional<EnvFileCache::Values> file =
          EnvFileCache::shared().values(expandingTilde(envFile, environment))) {
    // An unreadable file skips this loop and leaves just the id and name.
    for (auto& [key, value] : *file) variables.insert_or_assign(key, std::move(value));
  }
  return variables;
}

}  // namespace vorlix::AgentProjectEnvironment
