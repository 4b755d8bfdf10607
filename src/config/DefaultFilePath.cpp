/*
 * Builds the paths of the default configuration files and picks one of the two names in a folder.
 * preferredFileIn gets both candidates from defaultFilePath, which leaves finding the folder to
 * the platform code and passes its errors on.
 */
#include "config/DefaultFilePath.h"

#include <string_view>

#include "platform/StandardDir.h"
#include "platform/XdgDir.h"

namespace nimbrel::config {

namespace {

// The empty result is reached only by a value outside the enumeration.
constexpr std::string_view fileName(DefaultFileName name) {
  switch (name) {
    case DefaultFileName::older:
      return "config";
    case DefaultFileName::preferred:
      return "config.nimbrel";
  }
  return {};
}

}  // namespace

Result<platform::AllocatedPath> defaultFilePath(Allocator& allocator, const platform::Environment& environment,
                                                DefaultFileDir dir, DefaultFileName name) noexcept {
  switch (dir) {
    case DefaultFileDir::xdg: {
      const platform::AllocatedPath folder = TRY(platform::xdgDir(allocator, environment, platform::xdg::Kind::config));
      return platform::AllocatedPath::join(allocator, {folder.view(), "nimbrel", fileName(name)});
    }
    case DefaultFileDir::app_support:
      return platform::standardDir(allocator, environment, platform::StandardFolder::application_support,
                                   "com.tobrennik.nimbrel", fileName(name));
  }
  // Reached only when `dir` holds none of the named values, since both cases return.
  return fail(Error::Unexpected);
}

Result<platform::AllocatedPath> preferredFileIn(Allocator& allocator, const platform::Environment& environment,
                                                DefaultFileDir dir, FileTest usable) noexcept {
  platform::AllocatedPath preferred = TRY(defaultFilePath(allocator, environment, dir, DefaultFileName::preferred));
  if (usable(preferred.c_str())) return preferred;
  // Built only once the preferred file is refused. An error here is returned, even though the
  // preferred path is already known.
  platform::AllocatedPath older = TRY(defaultFilePath(allocator, environment, dir, DefaultFileName::older));
  if (usable(older.c_str())) return older;
  return preferred;
}

}  // namespace nimbrel::config
