#pragma once

// Reads a streamed reply as JSON objects: server-sent events ("data:" lines,
// payloads of one event joined until they parse) or one object per line,
// with carriage returns dropped, "[DONE]" ending the reading, and a whole
// "application/json" body handed over at once.

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/ByteStream.h"

namespace vorlix::StreamingHTTP {

enum class LineMode { serverSentEvents, rawLines };

// How a reading ended: at the body's end, at "[DONE]", or because the
// handler asked to stop (it keeps its own reason).
enum class JsonReadEnd { endOfBody, done, stoppedByHandler };

// Returns false to stop the reading.
using JsonObjectHandler = std::function<bool(nlohmann::json&&)>;

inline constexpr std::size_t kMaxPendingBytes = 4 * 1024 * 1024;

std::expected<JsonReadEnd, StreamFailure> forEachJSONObject(ByteStream& bytes, std::optional<std::string_view> mimeType,
                                                            LineMode mode, const JsonObjectHandler& handler);
JsonReadEnd forEachJSONObjectInData(std::string_view data, LineMode mode, const JsonObjectHandler& handler);

// The object the bytes hold, or none; a lone surrogate escape is read as U+FFFD.
std::optional<nlohmann::json> parseJSONObject(std::string_view bytes);
// Invalid UTF-8 and unpaired "\uD800"-style escapes each become U+FFFD.
std::string repairLoneSurrogates(std::string_view bytes);

}  // namespace vorlix::StreamingHTTP
