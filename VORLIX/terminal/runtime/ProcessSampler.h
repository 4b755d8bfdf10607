#pragma once

// What runs under a pane: the process table, a shell's descendants, and one
// reading of a process with its argument text and the environment variables
// that name a language environment. Keeps no state; any thread may call it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ProcessTable.h"

namespace vorlix {

class ProcessSampler {
 public:
  struct Sample {
    std::int32_t pid = 0;
    std::int32_t ppid = 0;
    std::uint64_t cpuTimeNs = 0;
    std::uint64_t rss = 0;
    std::string command;
    std::optional<std::string> argvString;
    std::map<std::string, std::string> environment;
    double startTime = 0;

    friend bool operator==(const Sample&, const Sample&) = default;
  };

  struct ArgumentsAndEnvironment {
    std::optional<std::string> argvString;
    std::map<std::string, std::string> environment;

    friend bool operator==(const ArgumentsAndEnvironment&, const ArgumentsAndEnvironment&) = default;
  };

  using ProcessList = std::vector<ProcessPair>;
  using ChildrenMap = std::unordered_map<std::int32_t, std::vector<std::int32_t>>;

  // The only variables a sample keeps.
  static constexpr std::array<std::string_view, 8> environmentKeys = {
      "VIRTUAL_ENV", "CONDA_PREFIX", "CONDA_DEFAULT_ENV", "PYENV_VERSION",
      "NODE_VERSION", "NVM_BIN",     "ASDF_DIR",          "RBENV_VERSION"};
  // The argument text's length in characters.
  static constexpr std::size_t argumentTextLimit = 256;

  explicit ProcessSampler(const ProcessTable& table = ProcessTable::system()) : table_(table) {}

  ProcessList listProcesses() const { return table_.listProcesses(); }
  static ChildrenMap childrenByParent(const ProcessList& processes);
  // The children of every process under the roots, the roots' own among
  // them, read process by process; from the whole table when the system
  // cannot tell a process's children alone.
  ChildrenMap childrenBelow(const std::vector<std::int32_t>& roots) const;
  // Children first, then deeper; the root itself is not among them, and a
  // root below 1 has none. Each pid comes once, however the table loops.
  static std::vector<std::int32_t> descendants(std::int32_t root, const ChildrenMap& children);

  // Nothing when the process cannot be queried.
  std::optional<Sample> sample(std::int32_t pid, bool includeArguments) const;
  ArgumentsAndEnvironment argumentsAndEnvironment(std::int32_t pid) const;

  // The argument text and kept variables of an argument area: the first
  // argument cut to its last path component, all joined by blanks and cut to
  // the limit; "NAME=value" strings split at the first "=", later ones
  // winning, strings without "=" skipped.
  static ArgumentsAndEnvironment parseArgumentArea(const ArgumentArea& area);

 private:
  const ProcessTable& table_;
};

}  // namespace vorlix
