/*
 * Builds the variable map for a new surface's child: a list of "NAME=value" strings is parsed into
 * an EnvMap, unwanted names are removed, and the surface's id is stored last so that it replaces
 * an inherited one. The caller passes in both the list and the id, which processVariables and
 * newSurfaceId can supply.
 */
#include "termio/InheritedEnvironment.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/Errno.h"

extern char** environ;

namespace nimbrel::termio {

namespace {

// Set when the application was started from the development environment;
// its loader and session variables would then leak into every shell.
constexpr std::string_view development_marker = "__XCODE_BUILT_PRODUCTS_DIR_PATHS";
constexpr std::string_view development_variables[] = {
    development_marker, "__XPC_DYLD_LIBRARY_PATH", "DYLD_FRAMEWORK_PATH", "DYLD_INSERT_LIBRARIES",
    "DYLD_LIBRARY_PATH", "LD_LIBRARY_PATH",        "SECURITYSESSIONID",   "XPC_SERVICE_NAME",
};

}  // namespace

std::span<const char* const> processVariables() noexcept {
  // The view borrows the C library's own array, so a later setenv or unsetenv may invalidate it.
  std::size_t count = 0;
  while (environ[count] != nullptr) ++count;
  return {environ, count};
}

Result<std::uint64_t> newSurfaceId() noexcept {
  std::uint64_t id = 0;
  // Zero doubles as the retry mark: an interrupted call, a short read and a drawn zero all go
  // round again.
  while (id == 0) {
    const ssize_t count = ::getrandom(&id, sizeof id, 0);
    if (count < 0 && errno != EINTR) return fail(platform::errorFromErrno(errno));
    if (count != ssize_t(sizeof id)) id = 0;
  }
  return id;
}

Result<EnvMap> inheritedEnvironment(Allocator& allocator, std::span<const char* const> variables,
                                    std::uint64_t surface_id) noexcept {
  EnvMap env(allocator);
  for (const std::string_view variable : variables) {
    const std::size_t equals = variable.find('=');
    if (equals == std::string_view::npos) continue;
    TRY(env.put(variable.substr(0, equals), variable.substr(equals + 1)));
  }
  if (env.get(development_marker)) {
    for (const std::string_view name : development_variables) env.remove(name);
  }
  // LANGUAGE stays: it is the user's own, however the application started.
  env.remove("VORLIX_MAC_LAUNCH_SOURCE");
  env.remove("NIMBREL_LOG");

  // Two bytes for "0x", sixteen digits and the NUL make 19; the stored value is the first 18.
  char id[19];
  *fmt::format_to(id, "0x{:016x}", surface_id) = '\0';
  TRY(env.put("NIMBREL_SURFACE_ID", {id, 18}));
  return env;
}

}  // namespace nimbrel::termio
