#include "surface/SystemOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "platform/Errno.h"
#include "platform/log/Log.h"
#include "termio/ThreadSpawn.h"

extern char** environ;

namespace nimbrel::surface {

namespace {

constexpr std::string_view log_scope = "os-open";

// Paths the checks and the search handle, NUL-terminated.
using PathBuffer = std::array<char, PATH_MAX>;

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithAnyCase(std::string_view text, std::string_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool endsWithAnyCase(std::string_view text, std::string_view suffix) noexcept {
  return text.size() >= suffix.size() && startsWithAnyCase(text.substr(text.size() - suffix.size()), suffix);
}

std::optional<int> hexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (lower(c) >= 'a' && lower(c) <= 'f') return lower(c) - 'a' + 10;
  return std::nullopt;
}

// `text` NUL-terminated in `out`, its percent escapes decoded when `decode`;
// false when it does not fit, an escape is malformed or it holds a NUL.
bool copyPath(std::string_view text, bool decode, PathBuffer& out) noexcept {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (decode && c == '%') {
      if (i + 2 >= text.size()) return false;
      const std::optional<int> high = hexDigit(text[i + 1]);
      const std::optional<int> low = hexDigit(text[i + 2]);
      if (!high || !low) return false;
      c = char(*high * 16 + *low);
      i += 2;
    }
    if (c == '\0' || length + 1 >= out.size()) return false;
    out[length++] = c;
  }
  out[length] = '\0';
  return true;
}

// The local path a file URL or an absolute path names, NUL-terminated in
// `out`. A file URL may name no host or localhost, and may carry no query
// or fragment, whose meaning the opener's handlers do not agree on.
bool localPathOf(std::string_view url, PathBuffer& out) noexcept {
  if (url.starts_with('/')) return copyPath(url, false, out);
  constexpr std::string_view file_scheme = "file://";
  if (!startsWithAnyCase(url, file_scheme)) return false;
  std::string_view rest = url.substr(file_scheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !(host.size() == 9 && startsWithAnyCase(host, "localhost"))) return false;
  rest.remove_prefix(slash);
  if (rest.find_first_of("?#") != std::string_view::npos) return false;
  return copyPath(rest, true, out);
}

// A regular file, also where a link leads, with no execute bit and not
// named as a desktop entry, which some openers would run.
bool isPlainFile(const char* path) noexcept {
  constexpr std::string_view desktop_entry = ".desktop";
  if (endsWithAnyCase(path, desktop_entry)) return false;
  PathBuffer resolved;
  if (::realpath(path, resolved.data()) == nullptr) return false;
  if (endsWithAnyCase(resolved.data(), desktop_entry)) return false;
  struct stat status {};
  if (::stat(resolved.data(), &status) != 0) return false;
  return S_ISREG(status.st_mode) && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

// The opener's path in the first absolute folder of `search_path` that
// holds it as an executable regular file.
Result<void> findOpener(std::optional<std::string_view> search_path, PathBuffer& out) noexcept {
  std::string_view folders = search_path.value_or("");
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // A relative folder would run whatever the working directory holds.
    if (!folder.starts_with('/') || folder.size() + 1 + system_opener.size() >= out.size()) continue;
    char* end = std::copy(folder.begin(), folder.end(), out.data());
    *end++ = '/';
    *std::copy(system_opener.begin(), system_opener.end(), end) = '\0';
    struct stat status {};
    if (::stat(out.data(), &status) == 0 && S_ISREG(status.st_mode) && ::access(out.data(), X_OK) == 0) return {};
  }
  return fail(Error::FileNotFound);
}

// One started opener, owned by the thread that waits for it.
struct OpenerJob {
  Allocator* allocator;
  pid_t pid;
};

void* waitForOpener(void* argument) {
  OpenerJob& job = *static_cast<OpenerJob*>(argument);
  termio::nameThread("os-open");
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(job.pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) {
    log(Level::warning, log_scope, "error waiting for {} err={}", system_opener, platform::errorFromErrno(errno));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    log(Level::warning, log_scope, "{} exited with status={}", system_opener, WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    log(Level::warning, log_scope, "{} ended by signal={}", system_opener, WTERMSIG(status));
  }
  job.allocator->destroy(&job);
  return nullptr;
}

Error spawnError(int error_number) noexcept {
  return error_number == EAGAIN || error_number == ENOMEM ? Error::SystemResources
                                                          : platform::errorFromErrno(error_number);
}

// Runs the opener on `url` with /dev/null for its standard descriptors, in
// a session of its own, with SIGPIPE at its default and no signal blocked.
Result<pid_t> spawnOpener(const char* program, char* url) noexcept {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return fail(Error::SystemResources);
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return fail(Error::SystemResources);
  }
  sigset_t defaults;
  sigset_t none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDWR, 0);
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  if (error == 0) {
    error = posix_spawnattr_setflags(&attributes,
                                     POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
  pid_t pid = 0;
  if (error == 0) {
    char name[] = "xdg-open";
    char* const argv[] = {name, url, nullptr};
    error = posix_spawn(&pid, program, &actions, &attributes, argv, environ);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return fail(spawnError(error));
  return pid;
}

}  // namespace

bool systemOpenerMayOpen(std::string_view url) noexcept {
  if (url.empty() || url.starts_with('-') || url.find('\0') != std::string_view::npos) return false;
  for (const std::string_view scheme : {"http:", "https:", "ftp:", "mailto:"}) {
    if (startsWithAnyCase(url, scheme)) return true;
  }
  PathBuffer path;
  return localPathOf(url, path) && isPlainFile(path.data());
}

Result<void> startSystemOpener(Allocator& allocator, std::string_view url,
                               std::optional<std::string_view> search_path) noexcept {
  PathBuffer program;
  TRY(findOpener(search_path, program));
  const std::span<char> argument = TRY(allocator.allocArray<char>(url.size() + 1));
  *std::copy(url.begin(), url.end(), argument.begin()) = '\0';
  // The job is made before the opener starts, so that a started opener
  // always has its waiter.
  Result<OpenerJob*> job = allocator.create<OpenerJob>(OpenerJob{&allocator, 0});
  if (!job) {
    allocator.freeArray(argument);
    return fail(job.error());
  }
  const Result<pid_t> pid = spawnOpener(program.data(), argument.data());
  allocator.freeArray(argument);
  if (!pid) {
    allocator.destroy(*job);
    return fail(pid.error());
  }
  (*job)->pid = *pid;
  const Result<pthread_t> thread = termio::spawnThread(waitForOpener, *job);
  if (!thread) {
    // Nothing waits for the opener now; it stays a zombie until it can be reaped.
    allocator.destroy(*job);
    return fail(thread.error());
  }
  ::pthread_detach(*thread);
  return {};
}

}  // namespace nimbrel::surface
