/*
 * Adds, matches and removes hosts by comparing normalized forms, putting the argument and the
 * listed entries through the same normalization. The two changing functions edit the caller's
 * vector first and then write it whole to Defaults. Matching reads only the vector.
 */
#include "base/HostAllowList.h"

#include <algorithm>

#include "base/AsciiText.h"

namespace vorlix {

namespace {

std::string normalizedHost(std::string_view host) { return asciiLowercased(trimmedWhiteSpace(host)); }

void storeHosts(const std::vector<std::string>& list, const std::string& key, Defaults& defaults) {
  defaults.set(key, DefaultsValue::Array(list.begin(), list.end()));
}

}  // namespace

bool addAllowedHost(std::string_view host, std::vector<std::string>& list, const std::string& key,
                    Defaults& defaults) {
  std::string normalized = normalizedHost(host);
  if (normalized.empty()) return false;
  // Entries are normalized here too, since the caller's list may hold one such as " Example.com ".
  if (std::ranges::any_of(list, [&](const std::string& entry) { return normalizedHost(entry) == normalized; })) {
    return false;
  }
  list.push_back(std::move(normalized));
  storeHosts(list, key, defaults);
  return true;
}

bool hostIsAllowed(std::string_view host, const std::vector<std::string>& list) {
  const std::string normalized = normalizedHost(host);
  if (normalized.empty()) return false;
  return std::ranges::any_of(list, [&](const std::string& listed) {
    const std::string entry = normalizedHost(listed);
    // A blank entry would make the suffix below a bare ".", which a host ending in a dot would
    // match.
    if (entry.empty()) return false;
    // The joined dot keeps the match on a label boundary: "api.example.com" passes for
    // "example.com", "badexample.com" does not.
    return normalized == entry || normalized.ends_with("." + entry);
  });
}

void removeAllowedHost(std::string_view host, std::vector<std::string>& list, const std::string& key,
                       Defaults& defaults) {
  const std::string normalized = normalizedHost(host);
  std::erase_if(list, [&](const std::string& entry) { return normalizedHost(entry) == normalized; });
  storeHosts(list, key, defaults);
}

}  // namespace vorlix
