// The pure side of the branch guard: which git calls and command lines are
// irreversible, and under which label.

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/guards/AgentCommandRules.h"
#include "base/AsciiText.h"

namespace vorlix {
namespace {

// Global git options may stand between "git" and the subcommand.
#define VORLIX_GIT_PREFIX \
  R"(\bgit(?>\s+(?>-[Cc]\s+\S+|--(?:git-dir|work-tree|namespace|config-env|super-prefix)\s+\S+|-{1,2}[\w][\w-]*(?:=\S+)?))*+\s+)"

// The order is the rank, because irreversibleLabel returns the first entry that applies; the bare
// "git push" therefore stands last. With the prefix, "git -C /repo push" still counts as a push:
// the option and its value are passed over before the subcommand.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> pattern_texts{{
    {"git push --force", VORLIX_GIT_PREFIX R"((?:push|p)\b.*(?:--force(?:-with-lease)?|\s-[A-Za-z]*f[A-Za-z]*\b|\s\+[^\s+]))"},
    {"git push origin", VORLIX_GIT_PREFIX R"(push\b\s+origin\b)"},
    {"git reset --hard", VORLIX_GIT_PREFIX R"(reset\b.*--hard)"},
    {"git clean -fd", VORLIX_GIT_PREFIX R"(clean\b.*-[fdxA-Z]*f)"},
    {"rm -rf", R"(\brm\b\s+([^\s|;&]+\s+)*-[A-Za-z]*[rf][A-Za-z]*\b)"},
    {"drop database", R"(\bdrop\s+(?:database|schema|table)\b)"},
    {"truncate table", R"(\btruncate\s+table\b)"},
    {"git push", VORLIX_GIT_PREFIX R"(push\b)"},
}};

#undef VORLIX_GIT_PREFIX

bool pushesToOrigin(const AgentGitInvocation& call) {
  if (!call.isPush()) return false;
  // Options are skipped, so "git push -u origin main" yields "origin", which the expression for
  // this label misses because it wants the remote right after "push".
  const auto positional = std::ranges::find_if(call.args, [](const std::string& arg) { return !arg.starts_with("-"); });
  return positional != call.args.end() && *positional == "origin";
}

// Lowercased to agree with the expressions, which ignore case.
bool resetsHard(const AgentGitInvocation& call) {
  return call.subcommand == "reset" &&
         std::ranges::any_of(call.args, [](const std::string& arg) { return asciiLowercased(arg) == "--hard"; });
}

using CallTest = bool (*)(const AgentGitInvocation&);

// Ranked like pattern_texts, with the plain push last so that it cannot hide a narrower kind. The
// labels must be spelled exactly as there, since irreversibleLabel compares them.
const std::array<std::pair<std::string_view, CallTest>, 5> call_labels{{
    {"git push --force", [](const AgentGitInvocation& call) { return call.isForcePush(); }},
    {"git push origin", pushesToOrigin},
    {"git reset --hard", resetsHard},
    {"git clean -fd", [](const AgentGitInvocation& call) { return call.isForceClean(); }},
    {"git push", [](const AgentGitInvocation& call) { return call.isPush(); }},
}};

}  // namespace

std::optional<std::string> AgentBranchGuard::classifyGitInvocations(const std::vector<AgentGitInvocation>& calls) {
  // Labels form the outer loop, so rank beats position: a forced clean followed by a forced push
  // gives "git push --force".
  for (const auto& [label, test] : call_labels) {
    if (std::ranges::any_of(calls, test)) return std::string(label);
  }
  return std::nullopt;
}

const std::vector<AgentBranchGuard::LabelledPattern>& AgentBranchGuard::irreversiblePatterns() {
  static const std::vector<LabelledPattern> patterns = [] {
    std::vector<LabelledPattern> made;
    for (const auto& [label, text] : pattern_texts) {
      // A text that does not compile is left out, and the others keep their order.
      if (std::optional<IcuRegex> regex = IcuRegex::compile(text, {.flags = IcuRegex::caseInsensitive})) {
        made.push_back({std::string(label), std::move(*regex)});
      }
    }
    return made;
  }();
  return patterns;
}

std::optional<std::string> AgentBranchGuard::irreversibleLabel(std::string_view commandText) {
  if (commandText.empty()) return std::nullopt;
  // Holds the whole line and then each simple command, converted once because every expression may
  // search them all.
  std::vector<std::u16string> texts{toUtf16(commandText)};
  for (const std::string& segment : AgentCommandRules::segments(commandText)) texts.push_back(toUtf16(segment));
  const std::optional<std::string> parsed = classifyGitInvocations(AgentGitInvocation::invocations(commandText));
  for (const LabelledPattern& pattern : irreversiblePatterns()) {
    // The parsed label competes at its own rank: "rm -rf x; git push" parses as "git push", but
    // the "rm -rf" expression comes earlier and wins. When nothing was parsed, the comparison is
    // false for each label.
    if (pattern.label == parsed ||
        std::ranges::any_of(texts, [&](const std::u16string& text) { return pattern.regex.findFirst(text).has_value(); })) {
      return pattern.label;
    }
  }
  // A parsed label gets this far only when its own pattern is absent from the list; otherwise the
  // result here is none.
  return parsed;
}

}  // namespace vorlix
