#pragma once

// The parts of an absolute http(s) address that the transport's rules look
// at: the scheme, the host (an IPv6 literal without its brackets) and
// whether that host is this machine.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

struct HttpURL {
  std::string scheme;  // "http" or "https", lower-cased
  std::string host;    // lower-cased
  std::string rest;    // from the port or path on, as written

  friend bool operator==(const HttpURL&, const HttpURL&) = default;
};

std::optional<HttpURL> parseHttpURL(std::string_view text);
// An http(s) address whose every character may stand in an address as
// written (no blank, quote or control character) and whose every "%" opens
// two hexadecimal digits.
bool isWellFormedHttpURL(std::string_view text);
// 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(std::string_view host);

}  // namespace vorlix
