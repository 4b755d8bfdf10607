#pragma once

// A request as the transport sends it, and the head of its response.

#include <optional>
#include <string>
#include <string_view>

#include "base/HttpHeaderFields.h"

namespace vorlix {

struct HTTPRequest {
  std::string url;
  std::string method = "GET";
  // In order; `headers.set` replaces by name.
  HttpHeaderFields headers;
  std::string body;
  // Seconds of silence allowed; none leaves the session's value.
  std::optional<double> timeout;
};

struct HTTPResponse {
  // False for a reply that was not HTTP at all (no status line).
  bool isHTTP = true;
  int status = 0;
  // As the server sent them.
  HttpHeaderFields headers;

  // "Content-Type" lower-cased, without its parameters.
  std::optional<std::string> mimeType() const;
};

}  // namespace vorlix
