#include "agent/store/AgentSessionSearchText.h"

#include "base/AsciiWords.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "base/UnicodeNormalization.h"

namespace vorlix {

namespace {

// Most stored text is ASCII, which lowers in place and needs no composing.
std::string comparable(std::string_view text) {
  std::string lowered = lowercased(text);
  return firstNonAscii(lowered) == lowered.size() ? lowered : nfc(lowered);
}

}  // namespace

std::optional<std::string> preparedSearchQuery(std::string_view query) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(query);
  if (!trimmed) return std::nullopt;
  return comparable(*trimmed);
}

bool searchTextMatches(std::string_view text, std::string_view prepared) {
  return comparable(text).find(prepared) != std::string::npos;
}

}  // namespace vorlix
