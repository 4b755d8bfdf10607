/*
 * Finds the first naming rule a branch name breaks and returns its message, or none when it breaks
 * no rule. Rules with a fixed message sit in two tables, split so that the reserved names are
 * tried between them; checks that quote part of the name are written out in brokenBranchRule. The
 * order decides what the user reads: "-a b" is told about the leading '-', not the space.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TrimmedText.h"
#include "projects/WorktreeRunner.h"

namespace vorlix {
namespace {

// A plain function pointer, so the lambdas in the tables must not capture; this also lets the
// tables be constexpr.
struct PlainRule {
  bool (*breaks)(std::string_view name);
  const char* text;
};

// Rules 1 to 6 and 8 to 11, in the order they are tried; the reserved names
// (7) and the single forbidden characters (12, 13) need the name in their text.
constexpr PlainRule rules_before_reserved[] = {
    {[](std::string_view n) { return n.empty(); }, "Branch name is required"},
    {[](std::string_view n) { return n.starts_with('-'); }, "Cannot start with '-' (git treats it as a flag)"},
    {[](std::string_view n) { return n.starts_with('/') || n.ends_with('/'); }, "Cannot start or end with '/'"},
    {[](std::string_view n) { return n.starts_with('.') || n.ends_with('.'); }, "Cannot start or end with '.'"},
    {[](std::string_view n) { return n.ends_with(".lock"); }, "Cannot end with '.lock'"},
    {[](std::string_view n) { return n == "@"; }, "'@' is not a valid branch name"},
};

constexpr PlainRule rules_after_reserved[] = {
    {[](std::string_view n) { return n.contains(' '); }, "Cannot contain spaces"},
    {[](std::string_view n) { return n.contains(".."); }, "Cannot contain '..'"},
    {[](std::string_view n) { return n.contains("//"); }, "Cannot contain '//' (consecutive slashes)"},
    {[](std::string_view n) { return n.contains("@{"); }, "Cannot contain '@{'"},
};

// The array length is deduced, which lets one function serve both tables.
template <std::size_t N>
std::optional<std::string> firstBroken(const PlainRule (&rules)[N], std::string_view name) {
  for (const PlainRule& rule : rules) {
    if (rule.breaks(name)) return rule.text;
  }
  return std::nullopt;
}

// In UTF-8 every scalar below U+0020 and U+007F is a byte of its own.
bool hasControlCharacter(std::string_view name) {
  // Where char is signed, the bytes of "é" are negative and would count as below 0x20 without the
  // cast.
  return std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

const std::vector<std::string>& WorktreeRunner::reservedRefNames() {
  static const std::vector<std::string> names{"HEAD",       "ORIG_HEAD",        "FETCH_HEAD", "MERGE_HEAD",
                                              "CHERRY_PICK_HEAD", "REVERT_HEAD", "BISECT_HEAD"};
  return names;
}

std::optional<std::string> WorktreeRunner::brokenBranchRule(std::string_view untrimmed) {
  // A blank name becomes an empty one here, which the first rule then reports as missing.
  const std::string name = trimmedNonEmpty(untrimmed).value_or("");
  if (std::optional<std::string> text = firstBroken(rules_before_reserved, name)) return text;
  // Compares the whole name with its letter case: "HEAD" is refused, "head" and "feature/HEAD" are
  // not.
  if (std::ranges::find(reservedRefNames(), name) != reservedRefNames().end()) {
    return "'" + name + "' is a reserved git ref name";
  }
  if (std::optional<std::string> text = firstBroken(rules_after_reserved, name)) return text;
  // Reports the forbidden character that comes first in the name, whatever its place in the set.
  if (const std::size_t at = name.find_first_of(forbiddenBranchCharacters); at != std::string::npos) {
    return std::string("Cannot contain '") + name[at] + "'";
  }
  if (hasControlCharacter(name)) return "Cannot contain control characters";
  return std::nullopt;
}

}  // namespace vorlix
