/*
 * Translates the folder kind into an XDG kind, resolves that base folder, creates it, and only
 * then joins the two components below it. Each step depends on the one before, and a failure stops
 * the sequence before anything further is created.
 */
#include "platform/StandardDir.h"

#include "platform/MakeDirectories.h"
#include "platform/XdgDir.h"

namespace nimbrel::platform {

namespace {

constexpr xdg::Kind kindOf(StandardFolder folder) {
  switch (folder) {
    case StandardFolder::application_support:
      return xdg::Kind::data;
    case StandardFolder::caches:
      return xdg::Kind::cache;
  }
  // Only a value outside the enumerators gets here; it is treated as data.
  return xdg::Kind::data;
}

}  // namespace

Result<AllocatedPath> standardDir(Allocator& allocator, const Environment& environment, StandardFolder folder,
                                  std::string_view first, std::string_view second) noexcept {
  const Result<AllocatedPath> base = xdgDir(allocator, environment, kindOf(folder));
  // Running out of memory keeps its own error; every other reason for finding no folder is merged
  // into AppleAPIFailed.
  if (!base) return fail(base.error() == Error::OutOfMemory ? Error::OutOfMemory : Error::AppleAPIFailed);
  // A relative folder would be made inside whatever the working directory is.
  if (!base->view().starts_with('/') || !makeDirectories(base->view())) return fail(Error::AppleAPIFailed);
  // The result is a separate path; the base is released on return.
  return AllocatedPath::join(allocator, {base->view(), first, second});
}

}  // namespace nimbrel::platform
