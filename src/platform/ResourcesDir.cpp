/*
 * Locates the resources folder by climbing from an executable's path and probing two layouts at
 * each level for a terminfo entry, unless an environment variable names the folder outright. The
 * probing works in fixed stack buffers, and only the final path is allocated. The same step to a
 * parent folder that drives the climb also turns a resources folder into the place of its
 * translations.
 */
#include "platform/ResourcesDir.h"

#include <fcntl.h>
#include <libintl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/TempDir.h"
#include "platform/log/Log.h"

namespace nimbrel::platform {

namespace {

// Tried in this order in each folder, so the bundle layout wins when one folder holds both.
constexpr std::array<std::string_view, 2> layouts = {"Contents/Resources", "share"};
// The compiled entry, in the hex layout and the first-letter layout.
constexpr std::array<std::string_view, 2> terminfo_entries = {"terminfo/78/xterm-nimbrel",
                                                              "terminfo/x/xterm-nimbrel"};

// The path without its last component, trailing "/" ignored; nothing when it
// has no "/" or is the root.
std::optional<std::string_view> parentDir(std::string_view path) noexcept {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // The root has no parent; returning nothing here is what ends the upward walk.
  if (path == "/") return std::nullopt;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  if (slash == 0) return "/";
  // Cutting at the last slash can leave others before it: "P/bin//prog" becomes "P/bin/", which
  // the loop below trims to "P/bin".
  path = path.substr(0, slash);
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// Whether folder/layout holds a compiled terminfo entry. NoSpaceLeft when
// the path does not fit its buffer.
Result<bool> holdsTerminfo(std::string_view folder, std::string_view layout) noexcept {
  for (const std::string_view entry : terminfo_entries) {
    std::array<char, path_buffer_size> path;
    const std::size_t size = folder.size() + 1 + layout.size() + 1 + entry.size();
    // The size leaves out the terminating null, so a path exactly as long as the buffer does not
    // fit either.
    if (size >= path.size()) return fail(Error::NoSpaceLeft);
    char* end = std::copy(folder.begin(), folder.end(), path.data());
    *end++ = '/';
    end = std::copy(layout.begin(), layout.end(), end);
    *end++ = '/';
    end = std::copy(entry.begin(), entry.end(), end);
    *end = '\0';
    // Any failure of this lookup, not only a missing file, counts as no entry here, and the search
    // moves on.
    if (::faccessat(AT_FDCWD, path.data(), F_OK, 0) == 0) return true;
  }
  return false;
}

}  // namespace

Result<std::optional<AllocatedPath>> findResourcesDirFrom(Allocator& allocator, std::string_view executable) noexcept {
  // For "/P/bin/prog" the folders tried are "/P/bin", "/P" and "/". A bare "prog" has no parent,
  // so nothing is probed. A probe that does not fit ends the whole search with its error instead
  // of moving on to shorter parents.
  for (std::optional<std::string_view> folder = parentDir(executable); folder; folder = parentDir(*folder)) {
    for (const std::string_view layout : layouts) {
      if (TRY(holdsTerminfo(*folder, layout))) return TRY(AllocatedPath::join(allocator, {*folder, layout, "nimbrel"}));
    }
  }
  return std::nullopt;
}

Result<std::optional<AllocatedPath>> findResourcesDir(Allocator& allocator, const Environment& environment) noexcept {
  if (const std::optional<std::string_view> set = environment.variable("NIMBREL_RESOURCES_DIR"); set && !set->empty()) {
    return TRY(AllocatedPath::join(allocator, {*set}));
  }
  std::array<char, path_buffer_size + 1> link;
  // readlink neither terminates its result nor reports that it was cut. A result that fills the
  // buffer may be incomplete and is given up; a shorter one leaves room for the null added below.
  const ssize_t size = ::readlink("/proc/self/exe", link.data(), link.size());
  if (size < 0 || std::size_t(size) >= link.size()) return std::nullopt;
  link[std::size_t(size)] = '\0';
  std::array<char, PATH_MAX> resolved;
  if (::realpath(link.data(), resolved.data()) == nullptr) return std::nullopt;
  const std::string_view executable(resolved.data());
  // realpath can write up to PATH_MAX bytes, so the canonical path is measured again; one that is
  // too long gives nothing, not an error.
  if (executable.size() >= link.size()) return std::nullopt;
  return findResourcesDirFrom(allocator, executable);
}

void bindTranslations(std::string_view resources_dir) noexcept {
  // Gathering the steps in one lambda brings each failure to the single warning below.
  const auto bind = [&]() -> Result<void> {
    // "/opt/B/Contents/Resources/nimbrel/" gives "/opt/B/Contents/Resources", to which "/locale"
    // is added. A bare "nimbrel" has no parent and is refused.
    const std::optional<std::string_view> parent = parentDir(resources_dir);
    if (!parent) return fail(Error::InvalidResourcesDir);
    constexpr std::string_view sibling = "/locale";
    std::array<char, path_buffer_size> folder;
    if (parent->size() + sibling.size() >= folder.size()) return fail(Error::OutOfMemory);
    *std::copy(sibling.begin(), sibling.end(), std::copy(parent->begin(), parent->end(), folder.data())) = '\0';
    if (::bindtextdomain(translation_domain, folder.data()) == nullptr) return fail(Error::OutOfMemory);
    return {};
  };
  if (const Result<void> bound = bind(); !bound) {
    log(Level::warning, defaultScope, "failed to init i18n, translations will not be available err={}", bound.error());
  }
}

}  // namespace nimbrel::platform
