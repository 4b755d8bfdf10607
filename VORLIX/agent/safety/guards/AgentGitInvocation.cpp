/*
 * Turns a shell command line into the git calls it would make and tells which of them are forced.
 * invocations joins continued lines, splits the text into word lists and hands each list to parse,
 * which starts a call at each word that names git. appendExpansion then keeps the call, adds the
 * calls of a shell alias after it, or replaces it by the parsed body of a plain alias. isForcePush
 * and isForceClean read only the finished fields, so they are asked of the expanded calls.
 */
#include "agent/safety/guards/AgentGitInvocation.h"

#include <algorithm>
#include <array>

#include "agent/safety/guards/AgentCommandRules.h"
#include "agent/safety/guards/ShellCommandWords.h"
#include "base/AsciiText.h"
#include "base/ShellWords.h"

namespace vorlix {
namespace {

// Depths 0, 1 and 2 are expanded, so a chain of plain aliases gets three steps: a to b, b to c, c
// to d. Then d is kept as it stands, even if it is an alias too, which also ends an alias that
// names itself.
constexpr int max_alias_depth = 2;
constexpr std::string_view grouping_characters = "(){};!";
// Written apart, these take the next word as their value. Without its entry here, "git --namespace
// ns push" would be read with "ns" as the subcommand.
constexpr std::array<std::string_view, 9> value_options{"-C",           "-c",          "--git-dir",
                                                        "--work-tree",  "--namespace", "--config-env",
                                                        "--super-prefix", "--list-cmds", "--attr-source"};

std::string_view trimmedGrouping(std::string_view word) {
  const std::size_t first = word.find_first_not_of(grouping_characters);
  if (first == std::string_view::npos) return {};
  return word.substr(first, word.find_last_not_of(grouping_characters) - first + 1);
}

bool namesGit(std::string_view word) { return asciiLowercased(lastPathComponent(trimmedGrouping(word))) == "git"; }

// An argument without the ")", "}" and ";" that close a group after it.
std::string cleanedArgument(std::string word) {
  while (!word.empty() && (word.back() == ')' || word.back() == '}' || word.back() == ';')) word.pop_back();
  return word;
}

// Reads the global options from `at`; gives the position of the subcommand.
std::size_t readGlobalOptions(const std::vector<std::string>& words, std::size_t at, AgentGitInvocation& call) {
  while (at < words.size() && words[at].starts_with("-") && words[at] != "-") {
    const std::string& option = words[at++];
    if (option == "--") break;
    if (std::ranges::find(value_options, option) != value_options.end()) {
      // A value missing at the end becomes an empty string, so "git -C" still records one
      // directory.
      std::string value = at < words.size() ? words[at++] : std::string();
      if (option == "-C") call.directories.push_back(std::move(value));
      if (option == "-c") call.configs.push_back(std::move(value));
      if (option == "--git-dir" || option == "--work-tree") call.setsRepository = true;
    } else if (option.starts_with("--git-dir=") || option.starts_with("--work-tree=")) {
      call.setsRepository = true;
    } else if (option.starts_with("-C") && option.size() > 2) {
      call.directories.push_back(option.substr(2));
    } else if (option.starts_with("-c") && option.size() > 2) {
      call.configs.push_back(option.substr(2));
    }
  }
  return at;
}

// The body of the last "-c alias.SUB=…" of the call, if any.
std::optional<std::string> aliasBody(const AgentGitInvocation& call) {
  // The subcommand is already lowercased, so it is matched against a lowercased copy of the
  // setting, while the body is cut from the setting as written and keeps its case.
  const std::string prefix = "alias." + call.subcommand + "=";
  for (auto config = call.configs.rbegin(); config != call.configs.rend(); ++config) {
    if (asciiLowercased(*config).starts_with(prefix)) return config->substr(config->find('=') + 1);
  }
  return std::nullopt;
}

void appendExpansion(AgentGitInvocation call, int depth, std::vector<AgentGitInvocation>& calls) {
  const std::optional<std::string> body = depth <= max_alias_depth && !call.subcommand.empty()
                                              ? aliasBody(call) : std::nullopt;
  if (!body) {
    calls.push_back(std::move(call));
    return;
  }
  if (body->starts_with("!")) {
    std::string line = body->substr(1) + " ";
    // Each argument is quoted to stay one word when the line is split again. This has to happen
    // before the call, which owns the arguments, is moved into the list.
    for (std::size_t i = 0; i < call.args.size(); ++i) {
      if (i > 0) line += ' ';
      line += singleQuotedShellWord(call.args[i]);
    }
    calls.push_back(std::move(call));
    std::ranges::move(AgentGitInvocation::invocations(line), std::back_inserter(calls));
    return;
  }
  // The settings go back in front of the body so that the next depth can still resolve aliases:
  // "git -c alias.p=push p --force" becomes "git -c alias.p=push push --force".
  std::vector<std::string> words{"git"};
  for (const std::string& config : call.configs) words.insert(words.end(), {"-c", config});
  for (const std::string& directory : call.directories) words.insert(words.end(), {"-C", directory});
  std::ranges::move(splitShellWords(*body), std::back_inserter(words));
  words.insert(words.end(), call.args.begin(), call.args.end());
  for (AgentGitInvocation expanded : AgentGitInvocation::parse(words, depth + 1)) {
    // The rebuilt words leave out "--git-dir" and "--work-tree", so the flag is carried over here.
    expanded.setsRepository = expanded.setsRepository || call.setsRepository;
    calls.push_back(std::move(expanded));
  }
}

// True for one dash followed by letters only, with a lowercase f among them: "-xdf" and "-f" pass,
// "-n", "-F" and "--force" do not.
bool isLetterCluster(std::string_view word) {
  if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
  return std::ranges::all_of(word.substr(1), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }) &&
         word.find('f') != std::string_view::npos;
}

}  // namespace

std::vector<AgentGitInvocation> AgentGitInvocation::parse(const std::vector<std::string>& words, int aliasDepth) {
  std::vector<AgentGitInvocation> calls;
  // The start moves on by one word, not past the whole call, so "git help git" gives a help call
  // and a bare one.
  for (std::size_t start = 0; start < words.size(); ++start) {
    if (!namesGit(words[start])) continue;
    AgentGitInvocation call;
    std::size_t at = readGlobalOptions(words, start + 1, call);
    if (at < words.size()) {
      call.subcommand = asciiLowercased(trimmedGrouping(words[at++]));
      for (; at < words.size(); ++at) {
        if (std::string argument = cleanedArgument(words[at]); !argument.empty()) call.args.push_back(std::move(argument));
      }
    }
    appendExpansion(std::move(call), aliasDepth, calls);
  }
  return calls;
}

std::vector<AgentGitInvocation> AgentGitInvocation::invocations(std::string_view commandLine) {
  std::string line;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    if (commandLine[i] == '\\' && i + 1 < commandLine.size() && commandLine[i + 1] == '\n') {
      ++i;
    } else {
      line += commandLine[i];
    }
  }
  std::vector<std::vector<std::string>> lists;
  const std::vector<std::string> parts =
      AgentCommandRules::splitTopLevel(AgentCommandRules::decodeANSICQuotes(line), false).value_or(std::vector<std::string>());
  for (const std::string& part : parts) {
    lists.push_back(splitShellWords(AgentCommandRules::stripGrouping(part).text));
  }
  AgentCommandRules::collectSegments(commandLine, 0, lists);
  std::vector<AgentGitInvocation> found;
  for (const std::vector<std::string>& words : lists) {
    for (AgentGitInvocation& call : parse(words, 0)) {
      // The split parts and the collected segments can hold the same call. Equality covers all
      // fields, so two pushes with different "-C" values both stay.
      if (std::ranges::find(found, call) == found.end()) found.push_back(std::move(call));
    }
  }
  return found;
}

bool AgentGitInvocation::isForcePush() const {
  if (!isPush()) return false;
  if (std::ranges::any_of(configs, [](const std::string& c) { return asciiLowercased(c).starts_with("push.force"); })) {
    return true;
  }
  return std::ranges::any_of(args, [](const std::string& arg) {
    const std::string lowered = asciiLowercased(arg);
    if (lowered == "--force" || lowered.starts_with("--force=") || lowered.starts_with("--force-with-lease") ||
        lowered == "--mirror") {
      return true;
    }
    // A leading "+" forces a single refspec, as in "git push origin +feature".
    return isLetterCluster(arg) || (arg.size() > 1 && arg[0] == '+' && arg[1] != '+');
  });
}

bool AgentGitInvocation::isForceClean() const {
  if (subcommand != "clean") return false;
  // A setting that does not end in "=true" counts as lifting git's demand for a force option, so
  // "clean.requireForce=false" makes even "clean -d" a forced clean.
  if (std::ranges::any_of(configs, [](const std::string& c) {
        const std::string lowered = asciiLowercased(c);
        return lowered.starts_with("clean.requireforce") && !lowered.ends_with("=true");
      })) {
    return true;
  }
  return std::ranges::any_of(args, [](const std::string& arg) {
    return asciiLowercased(arg) == "--force" || isLetterCluster(arg);
  });
}

}  // namespace vorlix
