/*
 * Drains a pulled byte stream, into a string or into nothing, and flattens header fields into a
 * map.
 */
#include "net/ResponseBody.h"

namespace vorlix::StreamingHTTP {

std::expected<std::string, StreamFailure> collectBody(ByteStream& bytes) {
  std::string body;
  while (true) {
    auto chunk = bytes.next();
    if (!chunk) return std::unexpected(chunk.error());
    // Success without a chunk marks the end of the body.
    if (!*chunk) return body;
    body += **chunk;
  }
}

std::expected<void, StreamFailure> discardBody(ByteStream& bytes, std::size_t limit) {
  std::size_t read = 0;
  while (read < limit) {
    auto chunk = bytes.next();
    if (!chunk) return std::unexpected(chunk.error());
    if (!*chunk) return {};
    read += (*chunk)->size();
  }
  // Reaching the limit is a success too.
  return {};
}

std::map<std::string, std::string> responseHeaders(const HTTPResponse& response) {
  std::map<std::string, std::string> fields;
  // An emplace on an existing key changes nothing, so the first value stays.
  for (const auto& [name, value] : response.headers.fields()) fields.emplace(name, value);
  return fields;
}

}  // namespace vorlix::StreamingHTTP
