#pragma once

// The git calls a shell command line would make, read from the line alone:
// no git is run and no configuration file read, so only aliases the line
// defines itself with "-c alias.NAME=…" are expanded. Pure.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct AgentGitInvocation {
  // Lowercased; empty when nothing follows the global options.
  std::string subcommand{};
  std::vector<std::string> args{};
  // The values of "-C", unresolved, in the order written.
  std::vector<std::string> directories{};
  // "--git-dir" or "--work-tree" names the repository itself.
  bool setsRepository = false;
  // The values of "-c" ("name=value"), in the order written.
  std::vector<std::string> configs{};

  friend bool operator==(const AgentGitInvocation&, const AgentGitInvocation&) = default;

  // Every git call of the line, in the order found, each once.
  static std::vector<AgentGitInvocation> invocations(std::string_view commandLine);
  // The calls a word list makes; `aliasDepth` is 0 for a list of a line.
  static std::vector<AgentGitInvocation> parse(const std::vector<std::string>& words, int aliasDepth);

  // Subcommand "push" or its short "p".
  bool isPush() const { return subcommand == "push" || subcommand == "p"; }
  bool isForcePush() const;
  bool isForceClean() const;
};

}  // namespace vorlix
