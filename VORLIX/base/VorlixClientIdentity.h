#pragma once

// Who is calling the maker's web service: a short, cleaned identity text
// (platform, version, build, processor) sent in one header of its requests,
//
//   linux/1.8.0 (412) x86_64
//
// and only to hosts of that service, so that no other provider or address
// learns it. The platform and the version override are set, if at all, once
// at start-up; the rest is read on each call, from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "base/AppInfo.h"
#include "base/HttpHeaderFields.h"

namespace vorlix::VorlixClientIdentity {

inline constexpr std::string_view headerName = "X-VORLIX-Client";

// "linux" until set; the pane command-line tool sets "cli" first thing.
std::string platform();
void setPlatform(std::string platform);
// Replaces the info table's version when set.
std::optional<std::string> versionOverride();
void setVersionOverride(std::optional<std::string> version);
// The processor this build is for ("x86_64").
std::string_view architecture();

// How one part is cleaned: lowercased first if asked, then only the ASCII
// characters of `allowed` kept, then everything before the first one of
// `first` (when given) dropped, then cut to `maxLength`.
struct Limits {
  std::string_view allowed = {};
  std::optional<std::string_view> first = std::nullopt;
  int maxLength = 0;
  bool lowercase = false;
};

const Limits& platformLimits();
const Limits& versionLimits();
const Limits& buildLimits();
const Limits& architectureLimits();

// The cleaned part; "unknown" when nothing is left.
std::string sanitize(std::optional<std::string_view> text, const Limits& limits);
// "platform/version (build) architecture", each part cleaned; at most 93
// characters.
std::string format(std::optional<std::string_view> platform, std::optional<std::string_view> version,
                   std::optional<std::string_view> build, std::optional<std::string_view> architecture);
// This process's identity, its version and build from the table.
std::string current(const InfoTable& info = InfoTable::main());

// Sets the header to `current`.
void apply(HttpHeaderFields& headers);
// The same, only when the request's host is trusted; other headers are left
// as they are either way.
void applyIfTrusted(HttpHeaderFields& headers, std::optional<std::string_view> requestHost,
                    std::optional<std::string_view> configuredHost);
// The service's domain or one of its subdomains, or the host of the service
// address configured in the settings, in any letter case.
bool isTrustedHost(std::optional<std::string_view> host, std::optional<std::string_view> configuredHost);

}  // namespace vorlix::VorlixClientIdentity
