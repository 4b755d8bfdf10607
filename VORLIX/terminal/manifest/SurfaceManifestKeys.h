#pragma once

// The reserved keys of a pane's manifest and the rules their values follow:
// the string keys with their limits, "progress" as a fraction 0…1, the keys
// only the application derives, and the conversions of text arguments into
// values. Every function here is pure.

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/AgentJSONValue.h"
#include "terminal/manifest/SurfaceManifestError.h"

namespace vorlix {

struct SurfaceManifestKeys {
  struct Spec {
    // In user-perceived characters.
    std::size_t maxLength;
    // A short identifier: letters, numbers and - _ . / : only.
    bool kebab;
    // Line breaks folded into blanks.
    bool singleLine;
  };

  static constexpr std::size_t maxPayloadBytes = 65536;
  static constexpr std::string_view progress = "progress";

  static const std::map<std::string, Spec, std::less<>>& specs();
  // "activity", "branch" and "pwd": written by the application alone.
  static const std::set<std::string, std::less<>>& derived();
  static bool isDerived(std::string_view key) { return derived().contains(key); }

  // The value to store, normalised, or why it breaks its key's rules.
  static std::expected<AgentJSONValue, SurfaceManifestError> validate(std::string_view key,
                                                                      const AgentJSONValue& value);
  // With `singleLine`, every run of line breaks becomes one blank; then
  // white space is trimmed from both ends.
  static std::string normalize(std::string_view text, bool singleLine);
  // The text normalised and cut to its key's length with "…" at the end;
  // a key without limits keeps its text as it is.
  static std::string clamp(std::string_view key, std::string_view text);
  // The text as a value of the named type ("string" when none); nothing
  // for text that does not read as one, or an unknown type.
  static std::optional<AgentJSONValue> coerce(std::string_view text, std::optional<std::string_view> type);
  // A percentage ("42") as a fraction 0…1.
  static std::optional<double> parsePercent(std::string_view text);
};

}  // namespace vorlix
