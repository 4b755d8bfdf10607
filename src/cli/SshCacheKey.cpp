/*
 * Judges cache keys by cutting views out of the text, without allocating. isValidKey splits off a
 * user name at the first at sign, and isHost tries the rest as a host name, then as an IPv6
 * address. The dotted and colon-separated forms share eachPart, which hands over empty parts too,
 * so each visitor must refuse them. No accepted character is a bar or a line break, so a valid key
 * also passes the check made by save.
 */
#include "cli/SshCacheKey.h"

#include <cstdint>
#include <optional>

namespace nimbrel::cli::sshCache {

namespace {

constexpr std::size_t max_user_name = 64;
constexpr std::size_t max_host_name = 253;
constexpr std::size_t max_label = 63;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True for an empty text, so callers that need content test for emptiness themselves.
template <class Predicate>
bool all(std::string_view text, Predicate&& predicate) {
  for (const char c : text) {
    if (!predicate(c)) return false;
  }
  return true;
}

// Hands `visit` each part of `text` between separators; false as soon as it
// refuses one.
template <class Visit>
bool eachPart(std::string_view text, char separator, Visit&& visit) {
  for (;;) {
    const std::size_t end = text.find(separator);
    if (!visit(text.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    text.remove_prefix(end + 1);
  }
}

bool isUserName(std::string_view name) {
  return !name.empty() && name.size() <= max_user_name &&
         all(name, [](char c) { return isLetterOrDigit(c) || c == '-' || c == '.' || c == '_'; });
}

bool isLabel(std::string_view label) {
  return !label.empty() && label.size() <= max_label && isLetterOrDigit(label.front()) &&
         isLetterOrDigit(label.back()) && all(label, [](char c) { return isLetterOrDigit(c) || c == '-'; });
}

bool isHostName(std::string_view name) {
  if (name.starts_with('.')) return false;
  // The final dot goes before the length check, so it does not count towards the 253 bytes. Of
  // "host.." one dot remains, and the empty last label fails.
  if (name.ends_with('.')) name.remove_suffix(1);
  return !name.empty() && name.size() <= max_host_name && eachPart(name, '.', isLabel);
}

// A decimal number of at most 4294967295; leading zeros allowed.
bool isZone(std::string_view zone) {
  std::uint64_t value = 0;
  for (const char c : zone) {
    if (!isDigit(c)) return false;
    value = value * 10 + std::uint64_t(c - '0');
    // Checked after each digit, so value stays below 2^36 and cannot wrap, however long the zone
    // is.
    if (value > 0xFFFFFFFF) return false;
  }
  return !zone.empty();
}

// Four decimal numbers up to 255, without leading zeros.
bool isIpv4(std::string_view address) {
  unsigned count = 0;
  const bool parts = eachPart(address, '.', [&count](std::string_view part) {
    ++count;
    if (part.empty() || part.size() > 3 || !all(part, isDigit)) return false;
    if (part.size() > 1 && part.front() == '0') return false;
    unsigned value = 0;
    for (const char c : part) value = value * 10 + unsigned(c - '0');
    return value <= 255;
  });
  return parts && count == 4;
}

// Groups of one to four hexadecimal digits separated by ":"; their number,
// or nothing when one is malformed. An empty text has none.
std::optional<unsigned> groupCount(std::string_view groups) {
  // eachPart would hand over one empty group and fail, yet either side of "::" may be empty.
  if (groups.empty()) return 0;
  unsigned count = 0;
  const bool valid = eachPart(groups, ':', [&count](std::string_view group) {
    ++count;
    return !group.empty() && group.size() <= 4 && all(group, isHexDigit);
  });
  if (!valid) return std::nullopt;
  return count;
}

bool isMappedIpv4(std::string_view address) {
  constexpr std::string_view prefix = "::ffff:";
  if (address.size() <= prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = address[i] == 'F' ? 'f' : address[i];
    if (c != prefix[i]) return false;
  }
  return isIpv4(address.substr(prefix.size()));
}

bool isIpv6(std::string_view address) {
  if (const std::size_t percent = address.find('%'); percent != std::string_view::npos) {
    if (!isZone(address.substr(percent + 1))) return false;
    address = address.substr(0, percent);
  }
  if (address.find('.') != std::string_view::npos) return isMappedIpv4(address);
  const std::size_t compression = address.find("::");
  // An empty optional never equals 8, so a malformed group is refused here too.
  if (compression == std::string_view::npos) return groupCount(address) == 8;
  const std::string_view before = address.substr(0, compression);
  // A second "::" leaves an empty group here: "1::2::3" gives "2::3".
  const std::string_view after = address.substr(compression + 2);
  const std::optional<unsigned> first = groupCount(before);
  const std::optional<unsigned> second = groupCount(after);
  // The compression stands for at least one group, so 4 + 4 around it is one too many.
  return first && second && *first + *second <= 7;
}

// No text passes both: a host name has no colon, and each accepted IPv6 address has one.
bool isHost(std::string_view host) { return isHostName(host) || isIpv6(host); }

}  // namespace

bool isValidKey(std::string_view key) noexcept {
  const std::size_t at = key.find('@');
  if (at == std::string_view::npos) return isHost(key);
  // A later at sign ends up in the host, which allows none.
  return isUserName(key.substr(0, at)) && isHost(key.substr(at + 1));
}

}  // namespace nimbrel::cli::sshCache
