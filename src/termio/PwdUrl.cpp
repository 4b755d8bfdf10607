/*
 * Cuts a URL into parts from left to right: the scheme up to its colon, an authority if "//"
 * follows, then the path and what comes after it. The parts are views, so they last only as long
 * as the text given to parseUrl. Decoding is a separate step, percentDecode, which writes to a
 * buffer of the caller's.
 */
#include "termio/PwdUrl.h"

#include <algorithm>
#include <charconv>

namespace nimbrel::termio {
namespace {

constexpr bool isSchemeByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

constexpr int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Result<std::uint16_t> parsePort(std::string_view text) {
  // The digit check is what rejects "22x", since from_chars would stop at the x and report 22.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return fail(Error::InvalidPort);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too long for unsigned fails in from_chars; one such as 70000 parses and is caught by
  // the range check.
  if (error != std::errc{} || value > 65535) return fail(Error::InvalidPort);
  return std::uint16_t(value);
}

// The host and port of an authority, user information already removed.
Result<void> parseHostPort(std::string_view host_part, Url& url) {
  std::size_t host_end = host_part.size();
  // The last colon counts, because an address in brackets has colons of its own. In "[::1]" it
  // lies before the bracket, so there is no port; in "[::1]:8" it lies after, and the port is 8.
  const std::size_t colon = host_part.rfind(':');
  if (host_part.starts_with('[')) {
    const std::size_t bracket = host_part.rfind(']');
    if (bracket == std::string_view::npos) return fail(Error::InvalidFormat);
    host_end = bracket + 1;
    if (colon != std::string_view::npos && colon > bracket) url.port = TRY(parsePort(host_part.substr(colon + 1)));
  } else if (host_part.starts_with(']')) {
    return fail(Error::InvalidFormat);
  } else if (colon != std::string_view::npos) {
    host_end = colon;
    url.port = TRY(parsePort(host_part.substr(colon + 1)));
  }
  // Reached by ":22", whose port is valid but whose host is empty.
  if (host_end == 0) return fail(Error::InvalidFormat);
  url.host = host_part.substr(0, host_end);
  return {};
}

}  // namespace

Result<Url> parseUrl(std::string_view text) noexcept {
  Url url;
  std::size_t scheme_end = 0;
  while (scheme_end < text.size() && isSchemeByte(text[scheme_end])) ++scheme_end;
  // The text ended without a colon, as "file" does; an empty text ends here too.
  if (scheme_end == text.size()) return fail(Error::InvalidFormat);
  if (text[scheme_end] != ':') return fail(Error::UnexpectedCharacter);
  url.scheme = text.substr(0, scheme_end);
  std::string_view rest = text.substr(scheme_end + 1);

  if (rest.starts_with("//")) {
    // Also ensures that rest[2] exists below.
    if (rest.size() == 2) return fail(Error::InvalidFormat);
    const std::size_t authority_end = std::min(rest.find_first_of("/?#", 2), rest.size());
    const std::string_view authority = rest.substr(2, authority_end - 2);
    if (authority.empty()) {
      if (rest[2] != '/') return fail(Error::InvalidFormat);
    } else {
      // The first "@" ends the user information, so "a@b@c" has the host "b@c".
      const std::size_t at = authority.find('@');
      const std::string_view host_part = at == std::string_view::npos ? authority : authority.substr(at + 1);
      if (!host_part.empty()) TRY(parseHostPort(host_part, url));
    }
    rest = rest.substr(authority_end);
  }
  url.after_authority = rest;
  url.path = rest.substr(0, std::min(rest.find_first_of("?#"), rest.size()));
  return url;
}

Result<std::string_view> percentDecode(std::string_view text, std::span<char> out) noexcept {
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Counts decoded bytes, so "%41%42%43" fits in three.
    if (length == out.size()) return fail(Error::NoSpaceLeft);
    char byte = text[at];
    // In "/end%4" only one digit follows, so the "%" is copied as it is.
    if (byte == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 && hexValue(text[at + 2]) >= 0) {
      byte = char(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
      // Skips the digits, so a decoded byte is never read again: "%2541" gives "%41", not "A".
      at += 2;
    }
    out[length++] = byte;
  }
  return std::string_view(out.data(), length);
}

}  // namespace nimbrel::termio
