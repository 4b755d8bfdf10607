#pragma once

// Reading a response whole: its body, and its header fields as a
// text-to-text dictionary for the rate-limit records.

#include <expected>
#include <map>
#include <string>

#include "net/ByteStream.h"
#include "net/HTTPMessage.h"

namespace vorlix::StreamingHTTP {

// The body to its end; the stream's failure as it comes.
std::expected<std::string, StreamFailure> collectBody(ByteStream& bytes);
// Reads and drops at most `limit` bytes of a body that will not be used.
std::expected<void, StreamFailure> discardBody(ByteStream& bytes, std::size_t limit);
// The first value of each name, names as the server wrote them.
std::map<std::string, std::string> responseHeaders(const HTTPResponse& response);

}  // namespace vorlix::StreamingHTTP
