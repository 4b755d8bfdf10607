#include "embed/ConfigOpenPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

#include "config/DefaultFilePath.h"
#include "embed/Strings.h"
#include "platform/Errno.h"
#include "platform/MakeDirectories.h"

namespace nimbrel::embed {

namespace {

using config::DefaultFileDir;
using config::DefaultFileName;

struct Candidate {
  DefaultFileDir dir;
  DefaultFileName name;
};

// A, B, C, D: the order they are looked at in.
constexpr std::array<Candidate, 4> candidates = {{
    {DefaultFileDir::app_support, DefaultFileName::preferred},
    {DefaultFileDir::app_support, DefaultFileName::older},
    {DefaultFileDir::xdg, DefaultFileName::preferred},
    {DefaultFileDir::xdg, DefaultFileName::older},
}};

// The size of what is at the path; none when nothing is there or the file
// system rejects the name.
Result<std::optional<off_t>> sizeAt(const platform::AllocatedPath& path) noexcept {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) return status.st_size;
  if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return std::optional<off_t>();
  return fail(platform::errorFromErrno(errno));
}

// Makes the file with its folders; one already there is left as it is.
Result<void> createExclusively(const platform::AllocatedPath& path) noexcept {
  const std::string_view text = path.view();
  if (const std::size_t slash = text.rfind('/'); slash != std::string_view::npos && slash > 0) {
    TRY(platform::makeDirectories(text.substr(0, slash)));
  }
  const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  if (errno == EEXIST) return {};
  return fail(platform::errorFromErrno(errno));
}

}  // namespace

Result<nimbrel_string_s> openConfigPath(Allocator& scratch, const platform::Environment& environment) noexcept {
  std::array<std::optional<platform::AllocatedPath>, candidates.size()> paths;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    paths[i].emplace(TRY(config::defaultFilePath(scratch, environment, candidates[i].dir, candidates[i].name)));
  }
  std::optional<std::size_t> chosen;
  std::optional<std::size_t> first_empty;
  for (std::size_t i = 0; i < paths.size() && !chosen; ++i) {
    const std::optional<off_t> size = TRY(sizeAt(*paths[i]));
    if (!size) continue;
    if (*size > 0) {
      chosen = i;
    } else if (!first_empty) {
      first_empty = i;
    }
  }
  const platform::AllocatedPath& path = *paths[chosen.value_or(first_empty.value_or(0))];
  TRY(createExclusively(path));
  return terminatedString(path.view());
}

}  // namespace nimbrel::embed
