/*
 * Splits an absolute http(s) address into scheme, host and remainder, and answers two questions
 * about such parts. Parsing narrows the text step by step: the scheme up to "://", then the
 * authority up to the first "/", "?" or "#", then host and port within it. The well-formedness
 * check scans the characters first and leaves the structure to the parser. The loopback check
 * takes a host in the form the parser yields, lower-cased and without brackets.
 */
#include "net/HttpURL.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "base/AsciiText.h"

namespace vorlix {

std::optional<HttpURL> parseHttpURL(std::string_view text) {
  const auto separator = text.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  HttpURL url;
  url.scheme = asciiLowercased(text.substr(0, separator));
  if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
  std::string_view authority = text.substr(separator + 3);
  const auto authority_end = authority.find_first_of("/?#");
  const std::string_view rest = authority_end == std::string_view::npos ? "" : authority.substr(authority_end);
  // With no delimiter authority_end is npos, and substr then keeps the whole text.
  authority = authority.substr(0, authority_end);
  // A user part would let "https://trusted@other/" name another host.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host;
  std::string_view port_part;
  // An IPv6 literal holds colons itself, so its end is found by the bracket; the port can start
  // only after that.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    port_part = authority.substr(close + 1);
  } else {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    port_part = colon == std::string_view::npos ? "" : authority.substr(colon);
  }
  if (host.empty()) return std::nullopt;
  if (!port_part.empty()) {
    const std::string_view digits = port_part.substr(1);
    // After a closing bracket anything may follow, so the colon is checked here: "[::1]x" fails.
    if (!port_part.starts_with(':') || digits.empty() || digits.size() > 5 ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
  }
  url.host = asciiLowercased(host);
  url.rest = std::string(port_part) + std::string(rest);
  return url;
}

bool isWellFormedHttpURL(std::string_view text) {
  static constexpr std::string_view kAllowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=";
  const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // Both digits must lie inside the text: "%4" at the very end fails on the length before
      // text[i + 2] is read.
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
      i += 2;
    } else if (kAllowed.find(text[i]) == std::string_view::npos) {
      return false;
    }
  }
  return parseHttpURL(text).has_value();
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost") return true;
  in_addr v4{};
  // inet_pton needs a terminated string, which a string_view does not promise, hence the copy.
  if (::inet_pton(AF_INET, std::string(host).c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  return ::inet_pton(AF_INET6, std::string(host).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace vorlix
