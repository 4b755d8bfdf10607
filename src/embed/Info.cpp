// The build information.

#include <nimbrel/nimbrel.h>

#include "cli/BuildInfo.h"
#include "embed/Guard.h"
#include "platform/log/ErrorMessages.h"

using namespace nimbrel;

// The neutral value is an empty struct, so after a failure the caller reads a null version with
// length 0.
extern "C" nimbrel_info_s nimbrel_info(void) noexcept {
  return embed::guarded(nimbrel_info_s{}, [](Error error) { error_log::entryPointFailed("nimbrel_info", error); },
                        [] {
                          // The build facts' static text.
                          const std::string_view version = cli::buildInfo().core_version;
                          // The version is handed out as a pointer into the static text, uncopied,
                          // with its length beside it because a string_view promises no
                          // terminator.
                          return nimbrel_info_s{
#ifdef NDEBUG
                              .build_mode = NIMBREL_BUILD_MODE_RELEASE_FAST,
#else
                              .build_mode = NIMBREL_BUILD_MODE_DEBUG,
#endif
                              .version = version.data(),
                              .version_len = version.size(),
                          };
                        });
}
