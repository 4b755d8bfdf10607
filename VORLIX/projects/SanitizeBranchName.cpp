/*
 * Walks the branch name one Unicode scalar at a time, building the folder name, then cuts
 * separators off both ends.
 */
#include "projects/SanitizeBranchName.h"

#include <optional>

#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

constexpr std::string_view fallback = "worktree";
constexpr std::string_view edge_characters = "-_.";

}  // namespace

std::string sanitizeBranchName(std::string_view branch) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(branch);
  if (!trimmed) return std::string(fallback);
  const std::string_view text = *trimmed;
  std::string kept;
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    const char32_t value = scalar.value;
    if (value == U'/' || value == U' ') {
      kept.push_back('-');
    } else if (value == U'-' || value == U'_' || value == U'.' || (scalar.valid && isLetterOrNumber(value))) {
      // Copies the scalar's own bytes, so a multi-byte letter such as "é" stays whole.
      kept.append(text.substr(offset, scalar.length));
    }
    offset += scalar.length;
  }
  // Comes after the walk because the walk can itself put "-" at an end: "/abs/path" becomes
  // "-abs-path", then "abs-path".
  const std::size_t first = kept.find_first_not_of(edge_characters);
  if (first == std::string::npos) return std::string(fallback);
  const std::size_t last = kept.find_last_not_of(edge_characters);
  return kept.substr(first, last - first + 1);
}

}  // namespace vorlix
