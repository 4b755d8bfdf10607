#include "config/PreferredConfigFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "config/DefaultFilePath.h"

namespace nimbrel::config {

namespace {

// Opening without blocking keeps a named pipe at the path from hanging the
// caller until some writer comes.
bool opensForReading(const char* path) noexcept {
  const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return false;
  ::close(file);
  return true;
}

}  // namespace

Result<platform::AllocatedPath> preferredDefaultFilePath(Allocator& allocator,
                                                         const platform::Environment& environment) noexcept {
  platform::AllocatedPath app_support =
      TRY(preferredFileIn(allocator, environment, DefaultFileDir::app_support, opensForReading));
  if (opensForReading(app_support.c_str())) return app_support;
  platform::AllocatedPath xdg = TRY(preferredFileIn(allocator, environment, DefaultFileDir::xdg, opensForReading));
  if (opensForReading(xdg.c_str())) return xdg;
  return app_support;
}

}  // namespace nimbrel::config
