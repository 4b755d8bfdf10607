#pragma once

// Where the rate-limit headers of every provider response go. Until the
// account subsystem installs its recorder, a stand-in keeps nothing. It is
// given only response headers, never a request's.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vorlix {

using ProviderUsageRecorder = std::function<void(std::string_view label, const std::map<std::string, std::string>& headers,
                                                 std::chrono::system_clock::time_point now)>;

// Any thread; replaces the recorder in place.
void installProviderUsageRecorder(ProviderUsageRecorder recorder);
void recordProviderUsage(std::string_view label, const std::map<std::string, std::string>& headers,
                         std::chrono::system_clock::time_point now);

}  // namespace vorlix
