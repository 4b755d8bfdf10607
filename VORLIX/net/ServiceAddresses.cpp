/*
 * Chooses between a configured address and the built-in one, and builds the managed endpoint from
 * a base URL.
 */
#include "net/ServiceAddresses.h"

#include <optional>

#include "base/Defaults.h"
#include "net/HttpURL.h"
#include "net/StreamingLog.h"

namespace vorlix {
namespace {

}  // namespace

std::string configuredAddress(const Defaults& defaults, const ServiceAddress& address) {
  const std::optional<std::string> value = defaults.stringValue(address.defaultsKey);
  // An unset or empty setting is normal, so the default is used without an error line.
  if (!value || value->empty()) return std::string(address.builtIn);
  const std::optional<HttpURL> url = parseHttpURL(*value);
  // The text is returned as written, not rebuilt from the parsed URL.
  if (url && (url->scheme == "https" || isLoopbackHost(url->host))) return *value;
  StreamingHTTP::streamingLog.error("{} is not an https address (or http to this machine); using the built-in address",
                                    address.defaultsKey);
  return std::string(address.builtIn);
}

std::string remoteServiceBaseURL(const Defaults& defaults) {
  return configuredAddress(defaults, ServiceAddresses::remoteService);
}

std::string managedAnthropicMessagesURL(std::string_view base) {
  std::string url(base);
  // Bases with and without a closing slash lead to the same endpoint.
  if (!url.ends_with('/')) url.push_back('/');
  return url + "api/v1/inference/anthropic/messages";
}

}  // namespace vorlix
