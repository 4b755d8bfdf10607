#pragma once

// The addresses requests go to, each a setting with a built-in default.
// Keys travel with requests, so an address read from a setting is taken only
// as an absolute http(s) URL, and "http" only to this machine; anything
// else falls back to the built-in https address, with a warning that names
// the setting but not its value.

#include <string>
#include <string_view>

namespace vorlix {

class Defaults;

struct ServiceAddress {
  std::string_view defaultsKey;
  std::string_view builtIn;
};

namespace ServiceAddresses {

inline constexpr ServiceAddress remoteService{"vorlix.remote.baseURL", "https://vorlix.app"};
inline constexpr ServiceAddress anthropic{"vorlix.providers.anthropic.baseURL", "https://api.anthropic.com"};
inline constexpr ServiceAddress openAI{"vorlix.providers.openai.baseURL", "https://api.openai.com"};
inline constexpr ServiceAddress gemini{"vorlix.providers.gemini.baseURL", "https://generativelanguage.googleapis.com/"};
inline constexpr ServiceAddress openRouter{"vorlix.providers.openrouter.baseURL", "https://openrouter.ai/api"};

}  // namespace ServiceAddresses

// The setting's address when it is acceptable, else the built-in one.
std::string configuredAddress(const Defaults& defaults, const ServiceAddress& address);

// The base URL of the maker's service.
std::string remoteServiceBaseURL(const Defaults& defaults);
// `base` with "api/v1/inference/anthropic/messages" appended.
std::string managedAnthropicMessagesURL(std::string_view base);

}  // namespace vorlix
