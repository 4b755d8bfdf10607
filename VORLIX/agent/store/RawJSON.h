#pragma once

// A record as the untyped JSON its file would hold, for merges that carry
// the entries they do not decode beside the ones they replace.

#include <optional>
#include <string>
#include <utility>

#include "base/AnyCodable.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {

// Coded as the store's files code it; nothing when that fails.
template <class T>
std::optional<AnyCodable> asRaw(const T& value) {
  const Expected<std::string> bytes = sharedISO8601Encoder.encode(value);
  if (!bytes) return std::nullopt;
  Expected<AnyCodable> raw = sharedISO8601Decoder.decode<AnyCodable>(*bytes);
  return raw ? std::optional(std::move(*raw)) : std::nullopt;
}

}  // namespace vorlix
