/*
 * Reads the environment anew on each call and caches nothing. A variable set to empty text counts
 * as unset, so the search goes on to the next source.
 */
#include "base/UserLocale.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vorlix {

namespace {

std::string_view variable(const char* name) {
  // The view points into the environment itself, so callers copy it before they return.
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string userLocale(std::string_view category) {
  std::string_view name = variable("LC_ALL");
  if (name.empty()) name = variable(std::string(category).c_str());
  if (name.empty()) name = variable("LANG");
  // "de_DE.UTF-8@euro": the encoding and modifier are no part of the locale.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "en_US_POSIX";
  return std::string(name);
}

std::string currentTimeZone() {
  std::string_view zone = variable("TZ");
  if (zone.starts_with(':')) zone.remove_prefix(1);
  if (!zone.empty()) return std::string(zone);
  std::error_code error;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
  const std::size_t folder = target.find("zoneinfo/");
  if (error || folder == std::string::npos) return "GMT";
  // "zoneinfo/" is 9 characters: "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin".
  return target.substr(folder + 9);
}

}  // namespace vorlix
