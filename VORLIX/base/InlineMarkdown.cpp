#include "base/InlineMarkdown.h"

#include <algorithm>
#include <cctype>

namespace vorlix {

namespace {

// No inline construct begins with one of these, so an escape before it
// changes nothing but the block it would open (headings, quotes, lists,
// setext underlines, table rows and their delimiter rows).
constexpr std::string_view always_escaped = "#>-+=|:";

bool endsMarker(std::string_view line, std::size_t at) {
  return at >= line.size() || line[at] == ' ' || line[at] == '\t';
}

// "***" or "_ _ _": a thematic break of that character.
bool isBreakOf(std::string_view line, char mark) {
  std::size_t count = 0;
  for (const char c : line) {
    if (c == mark) {
      ++count;
    } else if (c != ' ' && c != '\t') {
      return false;
    }
  }
  return count >= 3;
}

// Where a backslash goes so that the line opens no block, if anywhere.
std::string_view::size_type escapeAt(std::string_view line) {
  constexpr auto none = std::string_view::npos;
  if (line.empty()) return none;
  const char first = line.front();
  if (always_escaped.find(first) != std::string_view::npos) return 0;
  if (first == '*') return endsMarker(line, 1) || isBreakOf(line, '*') ? 0 : none;
  if (first == '_') return isBreakOf(line, '_') ? 0 : none;
  if (line.starts_with("```") || line.starts_with("~~~")) return 0;
  if (first == '[') {
    const std::size_t close = line.find(']');
    return close != none && close + 1 < line.size() && line[close + 1] == ':' ? 0 : none;
  }
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits >= 1 && digits <= 9 && digits < line.size() && (line[digits] == '.' || line[digits] == ')') &&
      endsMarker(line, digits + 1)) {
    return digits;
  }
  return none;
}

}  // namespace

std::string inlineOnlyMarkdown(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Leading blanks would make indented code; a paragraph drops them anyway.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    const std::size_t at = escapeAt(line);
    if (at == std::string_view::npos) {
      out += line;
    } else {
      out.append(line.substr(0, at)).append("\\").append(line.substr(at));
    }
    if (end == std::string_view::npos) break;
    // Two spaces make the break a hard one rather than a space.
    out += "  \n";
    start = end + 1;
  }
  return out;
}

}  // namespace vorlix
