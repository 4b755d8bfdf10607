/*
 * Splits the work of running a program in two. programCandidates does the allocating: it turns a
 * name and a search path into finished zero-terminated paths. execvpe then hands those to execve
 * one after another, and the errno of each failure decides whether the next one is tried.
 */
#include "termio/ProgramSearch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Errno.h"

namespace nimbrel::termio {

namespace {

Result<const char*> joined(Allocator& allocator, std::string_view folder, std::string_view program) noexcept {
  // The two extra bytes are the slash and the terminating zero.
  const std::span<char> text = TRY(allocator.allocArray<char>(folder.size() + 1 + program.size() + 1));
  char* end = std::copy(folder.begin(), folder.end(), text.data());
  *end++ = '/';
  end = std::copy(program.begin(), program.end(), end);
  *end = '\0';
  return text.data();
}

// Candidates that are missing or not a program of this name: the search
// goes on, as the C library's does.
bool keepsLooking(int error_number) noexcept {
  // Any other error ends the search: ENOEXEC, for one, means that the file was found, so a later
  // folder must not hide it.
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
    case ESTALE:
    case ENODEV:
    case ETIMEDOUT:
    case EACCES:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result<std::span<const char* const>> programCandidates(Allocator& allocator, std::string_view program,
                                                       std::optional<std::string_view> path) noexcept {
  // Nothing is named "".
  if (program.empty()) return std::span<const char* const>();
  if (program.contains('/')) {
    const std::span<const char*> one = TRY(allocator.allocArray<const char*>(1));
    // A string_view need not be zero-terminated, and execve needs that, so even a name used as it
    // is gets copied.
    const std::span<char> copy = TRY(allocator.allocArray<char>(program.size() + 1));
    std::memcpy(copy.data(), program.data(), program.size());
    copy.back() = '\0';
    one[0] = copy.data();
    return one;
  }
  const std::string_view folders = path.value_or(default_search_path);
  // One folder more than there are colons: "/a::/b:" has three colons and gives four folders, the
  // second and the last of them empty.
  const std::span<const char*> candidates =
      TRY(allocator.allocArray<const char*>(std::size_t(std::count(folders.begin(), folders.end(), ':')) + 1));
  std::size_t start = 0;
  for (const char*& candidate : candidates) {
    // Without a further colon find gives npos, which min turns into the end of the text. A
    // trailing colon leaves start equal to the size, still valid for substr.
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string_view folder = folders.substr(start, colon - start);
    candidate = TRY(joined(allocator, folder.empty() ? "." : folder, program));
    start = colon + 1;
  }
  return candidates;
}

Error execvpe(std::span<const char* const> candidates, char* const argv[], char* const envp[]) noexcept {
  bool refused = false;
  for (const char* candidate : candidates) {
    ::execve(candidate, argv, envp);
    // execve returns only on failure, so errno is fresh here.
    if (!keepsLooking(errno)) return platform::errorFromErrno(errno);
    // Remembered across the loop, so that a later missing candidate does not turn a refusal into
    // FileNotFound.
    refused = refused || errno == EACCES;
  }
  return refused ? Error::AccessDenied : Error::FileNotFound;
}

}  // namespace nimbrel::termio
