#pragma once

// Reading an envelope: a header line of JSON, then items, each a header line
// of JSON and its payload, separated by line feeds.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Error.h"

namespace nimbrel::crash {

enum class ItemType : std::uint8_t {
  event,
  transaction,
  attachment,
  session,
  sessions,
  statsd,
  metric_meta,
  user_feedback,
  client_report,
  replay_event,
  replay_recording,
  profile,
  check_in,
  unknown,
};

struct EnvelopeItem {
  nlohmann::json header;
  ItemType type = ItemType::unknown;
  std::string_view payload;  // into the parsed bytes
};

struct Envelope {
  nlohmann::json header;
  std::vector<EnvelopeItem> items;

  bool hasEvent() const noexcept;
};

// The longest header line, and the longest payload without a length.
inline constexpr std::size_t max_envelope_line = 1024 * 1024;

// StreamTooLong for a header line over the limit; SyntaxError or
// UnexpectedEndOfInput for a line that is not JSON; EnvelopeMalformedHeaders,
// EnvelopeItemMalformedHeaders when a header is not an object;
// EnvelopeItemTypeMissing, EnvelopeItemLengthMalformed,
// EnvelopeItemPayloadTooShort, EnvelopeItemPayloadNoNewline for items. An
// empty or blank line, or an item header line over the limit, ends the items.
[[nodiscard]] Result<Envelope> parseEnvelope(std::string_view bytes) noexcept;

}  // namespace nimbrel::crash
