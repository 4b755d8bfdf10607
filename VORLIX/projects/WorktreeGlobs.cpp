/*
 * Matches text against globs in which "*" stands for any run of bytes, "/" included, and "?" for
 * one. pathMatchesAnyGlob decides whether a glob is held against the whole path or its components,
 * and globMatches fills one table per comparison.
 */
#include <cstdint>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "projects/WorktreeRunner.h"

namespace vorlix {
namespace {

// Each (pattern position, text position) is decided once, so a pattern of
// many stars against a long text stays quadratic rather than exponential.
class GlobMatch {
 public:
  // The extra row and column stand for a pattern or text that is used up.
  GlobMatch(std::string_view pattern, std::string_view text)
      : pattern_(pattern), text_(text), cells_((pattern.size() + 1) * (text.size() + 1), 0) {}

  bool matches() {
    // Iterative from the end: cell (p, t) needs only (p+1, ·) and (p, t+1).
    for (std::size_t p = pattern_.size() + 1; p-- > 0;) {
      for (std::size_t t = text_.size() + 1; t-- > 0;) cell(p, t) = decide(p, t) ? 1 : 0;
    }
    return cell(0, 0) != 0;
  }

 private:
  std::uint8_t& cell(std::size_t p, std::size_t t) { return cells_[p * (text_.size() + 1) + t]; }
  bool known(std::size_t p, std::size_t t) { return cell(p, t) != 0; }

  bool decide(std::size_t p, std::size_t t) {
    const bool textLeft = t < text_.size();
    // A finished pattern fits only a finished text, so a match must cover the whole text: "ab"
    // does not match "abc".
    if (p == pattern_.size()) return !textLeft;
    switch (pattern_[p]) {
      // The star either stops here, or takes one more byte and is tried again at the next
      // position.
      case '*': return known(p + 1, t) || (textLeft && known(p, t + 1));
      case '?': return textLeft && known(p + 1, t + 1);
      default: return textLeft && pattern_[p] == text_[t] && known(p + 1, t + 1);
    }
  }

  std::string_view pattern_;
  std::string_view text_;
  std::vector<std::uint8_t> cells_;
};

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  for (const auto piece : path | std::views::split('/')) {
    // Skips empty pieces, so "a//b/" gives "a" and "b". The parts are views into the path and must
    // not outlive it.
    if (!piece.empty()) parts.emplace_back(piece.begin(), piece.end());
  }
  return parts;
}

}  // namespace

bool WorktreeRunner::globMatches(std::string_view pattern, std::string_view text) {
  return GlobMatch(pattern, text).matches();
}

bool WorktreeRunner::pathMatchesAnyGlob(std::string_view relativePath, const std::vector<std::string>& globs) {
  const std::vector<std::string_view> parts = components(relativePath);
  if (globs.empty() || parts.empty()) return false;
  for (const std::string& glob : globs) {
    if (glob.contains('/')) {
      if (globMatches(glob, relativePath)) return true;
      continue;
    }
    if (globMatches(glob, parts.back())) return true;
    // A glob without a slash may also name a folder on the way: "node_modules" matches
    // "web/node_modules/x.js".
    for (const std::string_view part : parts) {
      if (globMatches(glob, part)) return true;
    }
  }
  return false;
}

}  // namespace vorlix
