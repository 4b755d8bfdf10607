/*
 * Finds addresses, paths, hashes and IPv4 numbers in terminal text. detectTokens() runs each
 * pattern over the whole text in UTF-16, sorts all matches by position and keeps a set without
 * overlaps; bestCopyToken() then chooses from that set by kind and length. lastVisibleLines()
 * stands apart and cuts a screen down to the text worth searching. The compiled patterns are the
 * only shared state, filled once and read-only afterwards.
 */
#include "terminal/intel/TokenDetection.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include <unicode/unistr.h>

#include "base/IcuRegex.h"
#include "base/TrimmedText.h"

namespace vorlix {
namespace {

struct TokenPattern {
  const char* expression;
  TokenKind kind;
};

// Searched in this order; the order only matters between matches of the
// same start and length, where the earlier pattern's kind is kept.
constexpr TokenPattern tokenPatterns[] = {
    {R"(https?://[^\s<>"'`)]+[^\s<>"'`).,])", TokenKind::url},
    {R"((?:[A-Za-z]:[\\\/])?(?:[\w.\-]+[\\\/])+[\w.\-]+(?::\d+(?::\d+)?)?)", TokenKind::filePath},
    {R"((?<![A-Za-z0-9])~?\/(?:[\w.\-]+\/)*[\w.\-]+(?::\d+(?::\d+)?)?)", TokenKind::filePath},
    {R"(\b[0-9a-f]{7,40}\b)", TokenKind::gitHash},
    {R"(\b(?:\d{1,3}\.){3}\d{1,3}\b)", TokenKind::ipv4},
};

struct CompiledPattern {
  TokenKind kind;
  IcuRegex regex;
};

// Compiled once; a pattern ICU refuses is left out.
const std::vector<CompiledPattern>& compiledPatterns() {
  static std::once_flag once;
  static std::vector<CompiledPattern> patterns;
  // Threads that arrive during the first call wait until the list is complete, so later reads need
  // no lock.
  std::call_once(once, [] {
    for (const TokenPattern& pattern : tokenPatterns) {
      std::optional<IcuRegex> regex = IcuRegex::compile(pattern.expression);
      if (regex) patterns.push_back({pattern.kind, std::move(*regex)});
    }
  });
  return patterns;
}

void collectMatches(const CompiledPattern& pattern, std::u16string_view text, std::vector<DetectedToken>& candidates) {
  for (const IcuRegex::Match& match : pattern.regex.findAll(text).matches) {
    const Utf16Range range = match.range();
    if (range.length == 0) continue;
    // The offsets count UTF-16 units and must cut the wide text, before conversion; the UTF-8 text
    // may have a different length.
    candidates.push_back({pattern.kind, toUtf8(text.substr(static_cast<std::size_t>(range.location),
                                                           static_cast<std::size_t>(range.length))),
                          static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)});
  }
}

bool overlaps(const DetectedToken& a, const DetectedToken& b) {
  // The ranges are half-open, so tokens that only touch, such as 0 to 5 and 5 to 8, do not
  // overlap.
  return a.utf16Location < b.utf16Location + b.utf16Length && b.utf16Location < a.utf16Location + a.utf16Length;
}

bool namesFolder(const DetectedToken& token) { return token.text.find_first_of("/\\") != std::string::npos; }

// Counts code points, not bytes, so that "é" adds one to a token's length and not two.
std::int32_t characterCount(const std::string& text) {
  return icu::UnicodeString::fromUTF8(text).countChar32();
}

}  // namespace

std::string_view rawValue(TokenKind kind) {
  switch (kind) {
    case TokenKind::url: return "url";
    case TokenKind::filePath: return "filePath";
    case TokenKind::gitHash: return "gitHash";
    case TokenKind::ipv4: return "ipv4";
  }
  return "url";
}

std::vector<DetectedToken> detectTokens(std::string_view text) {
  const std::u16string wide = toUtf16(text);
  std::vector<DetectedToken> candidates;
  for (const CompiledPattern& pattern : compiledPatterns()) collectMatches(pattern, wide, candidates);
  // The sort must be stable to keep pattern order between equal ranges. Longer matches go first,
  // so in "deadbeef/readme.md" the path of 18 units precedes the hash of 8.
  std::ranges::stable_sort(candidates, [](const DetectedToken& a, const DetectedToken& b) {
    if (a.utf16Location != b.utf16Location) return a.utf16Location < b.utf16Location;
    return a.utf16Length > b.utf16Length;
  });
  std::vector<DetectedToken> kept;
  for (DetectedToken& candidate : candidates) {
    // Checking the last kept token is enough: starts only grow and kept tokens never overlap, so
    // the last one reaches furthest.
    if (!kept.empty() && overlaps(kept.back(), candidate)) continue;
    if (candidate.kind == TokenKind::filePath && !namesFolder(candidate)) continue;
    kept.push_back(std::move(candidate));
  }
  return kept;
}

std::optional<DetectedToken> bestCopyToken(std::string_view text) {
  const std::vector<DetectedToken> tokens = detectTokens(text);
  for (const TokenKind kind : {TokenKind::url, TokenKind::filePath, TokenKind::gitHash, TokenKind::ipv4}) {
    const DetectedToken* best = nullptr;
    for (const DetectedToken& token : tokens) {
      if (token.kind != kind) continue;
      // Strictly greater, so the earliest of equally long tokens stays.
      if (best == nullptr || characterCount(token.text) > characterCount(best->text)) best = &token;
    }
    if (best != nullptr) return *best;
  }
  return std::nullopt;
}

std::string lastVisibleLines(std::string_view visibleText) {
  const std::string trimmed = trimmedNonEmpty(visibleText).value_or("");
  std::vector<std::string_view> lines;
  // The collected lines are views into trimmed, which must stay alive and unchanged until they are
  // joined.
  std::string_view rest = trimmed;
  while (!rest.empty()) {
    // The last line may have no newline; the cap turns "not found" into the end of the text.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (end > 0) lines.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::string joined;
  // Starts at 1 for four lines and at 0 for three or fewer; the test keeps the unsigned
  // subtraction from wrapping.
  for (std::size_t at = lines.size() > 3 ? lines.size() - 3 : 0; at < lines.size(); ++at) {
    if (!joined.empty()) joined += '\n';
    joined += lines[at];
  }
  return joined;
}

}  // namespace vorlix
