#pragma once

// The build's bundle identifier (the VORLIX_BUNDLE_ID cache value) and the
// suffix that keeps the sockets of its flavours apart, so that a development
// build runs beside the release.

#include <string>
#include <string_view>

namespace vorlix {

inline constexpr std::string_view releaseBundleIdentifier = "com.densworthy.vorlix";

// NUL-terminated.
std::string_view bundleIdentifier();

// Empty for the release identifier, else "-" and its last dot-separated
// component ("com.densworthy.vorlix.dev" gives "-dev").
std::string instanceSuffix(std::string_view identifier = bundleIdentifier());

}  // namespace vorlix
