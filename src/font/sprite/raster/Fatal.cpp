/*
 * Ends the process through std::abort, so no destructors or exit handlers run after the logging.
 */
#include "font/sprite/raster/Fatal.h"

#include <cstdlib>

#include "platform/log/Log.h"

namespace nimbrel::raster {

void fatal(std::string_view message) noexcept {
  log(Level::error, defaultScope, "{}", message);
  std::abort();
}

}  // namespace nimbrel::raster
