/*
 * Returns the identifier set at build time and derives the suffix from it; an identifier without a
 * dot is used whole.
 */
#include "base/BundleIdentifier.h"

namespace vorlix {

std::string_view bundleIdentifier() { return VORLIX_BUNDLE_ID; }

std::string instanceSuffix(std::string_view identifier) {
  if (identifier == releaseBundleIdentifier) return {};
  const std::size_t dot = identifier.rfind('.');
  return "-" + std::string(dot == std::string_view::npos ? identifier : identifier.substr(dot + 1));
}

}  // namespace vorlix
