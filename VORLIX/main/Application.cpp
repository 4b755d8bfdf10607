/*
 * Derives the shared image's path from the running executable, loads it and calls its C entry
 * point, whose return value becomes the status. The steps before that call share one failure exit,
 * which prints a reason and gives 1.
 */
#include "main/Application.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vorlix {
namespace {

int cannotLoad(const char* reason) {
  std::fprintf(stderr, "vorlix: cannot load the application: %s\n", reason);
  return 1;
}

}  // namespace

int runApplication(int argc, char** argv, const LaunchRecord& launch) {
  // The executable's own path, links resolved: an installation's prefix.
  char executable[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length < 0) return cannotLoad(std::strerror(errno));
  // readlink adds no terminator, so the returned length bounds the string.
  const std::string path(executable, std::size_t(length));
  // /usr/bin/vorlix gives /usr/bin/../lib/vorlix/libvorlix-gui.so.
  const std::string image = path.substr(0, path.rfind('/')) + "/../lib/vorlix/libvorlix-gui.so";

  // RTLD_NOW resolves the symbols here, so a missing one fails before the entry runs.
  void* const handle = dlopen(image.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return cannotLoad(dlerror());
  using Entry = int (*)(int, char**, const LaunchRecord*);
  const auto entry = reinterpret_cast<Entry>(dlsym(handle, "vorlix_gui_main"));
  if (entry == nullptr) return cannotLoad(dlerror());
  return entry(argc, argv, &launch);
}

}  // namespace vorlix
