#include "terminal/intel/TokenDetection.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

#include <unicode/unistr.h>
#include <unicode/uregex.h>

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

using Regex = std::unique_ptr<URegularExpression, decltype(&uregex_close)>;

struct CompiledPattern {
  TokenKind kind;
  Regex regex;
};

// Compiled once; a pattern ICU refuses is left out. Searches use clones, as
// one ICU matcher is not to be shared between threads.
const std::vector<CompiledPattern>& compiledPatterns() {
  static std::once_flag once;
  static std::vector<CompiledPattern> patterns;
  std::call_once(once, [] {
    for (const TokenPattern& pattern : tokenPatterns) {
      UErrorCode status = U_ZERO_ERROR;
      Regex regex(uregex_openC(pattern.expression, 0, nullptr, &status), &uregex_close);
      if (U_SUCCESS(status)) patterns.push_back({pattern.kind, std::move(regex)});
    }
  });
  return patterns;
}

void collectMatches(const CompiledPattern& pattern, const icu::UnicodeString& text,
                    std::vector<DetectedToken>& candidates) {
  UErrorCode status = U_ZERO_ERROR;
  const Regex matcher(uregex_clone(pattern.regex.get(), &status), &uregex_close);
  uregex_setText(matcher.get(), text.getBuffer(), text.length(), &status);
  while (U_SUCCESS(status) && uregex_findNext(matcher.get(), &status) && U_SUCCESS(status)) {
    const std::int32_t start = uregex_start(matcher.get(), 0, &status);
    const std::int32_t end = uregex_end(matcher.get(), 0, &status);
    if (U_FAILURE(status) || end <= start) continue;
    std::string matched;
    text.tempSubStringBetween(start, end).toUTF8String(matched);
    candidates.push_back({pattern.kind, std::move(matched), static_cast<std::size_t>(start),
                          static_cast<std::size_t>(end - start)});
  }
}

bool overlaps(const DetectedToken& a, const DetectedToken& b) {
  return a.utf16Location < b.utf16Location + b.utf16Length && b.utf16Location < a.utf16Location + a.utf16Length;
}

bool namesFolder(const DetectedToken& token) { return token.text.find_first_of("/\\") != std::string::npos; }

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
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  std::vector<DetectedToken> candidates;
  for (const CompiledPattern& pattern : compiledPatterns()) collectMatches(pattern, wide, candidates);
  std::ranges::stable_sort(candidates, [](const DetectedToken& a, const DetectedToken& b) {
    if (a.utf16Location != b.utf16Location) return a.utf16Location < b.utf16Location;
    return a.utf16Length > b.utf16Length;
  });
  std::vector<DetectedToken> kept;
  for (DetectedToken& candidate : candidates) {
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
      if (best == nullptr || characterCount(token.text) > characterCount(best->text)) best = &token;
    }
    if (best != nullptr) return *best;
  }
  return std::nullopt;
}

std::string lastVisibleLines(std::string_view visibleText) {
  const std::string trimmed = trimmedNonEmpty(visibleText).value_or("");
  std::vector<std::string_view> lines;
  std::string_view rest = trimmed;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (end > 0) lines.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::string joined;
  for (std::size_t at = lines.size() > 3 ? lines.size() - 3 : 0; at < lines.size(); ++at) {
    if (!joined.empty()) joined += '\n';
    joined += lines[at];
  }
  return joined;
}

}  // namespace vorlix
