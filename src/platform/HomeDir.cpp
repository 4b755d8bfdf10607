#include "platform/HomeDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>

#include "Allocator.h"

namespace nimbrel::platform {

namespace {

// The account entry's strings are stored in a buffer of the caller's; entries
// served by a directory service can outgrow the size the system suggests, so
// the buffer doubles until the entry fits.
constexpr std::size_t max_entry_buffer = 1 << 20;

std::size_t initialEntryBuffer() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  return suggested > 0 ? std::size_t(suggested) : 1024;
}

Result<std::optional<std::string_view>> place(std::string_view home, std::span<char> buffer) {
  if (home.size() > buffer.size()) return fail(Error::BufferTooSmall);
  home.copy(buffer.data(), home.size());
  return std::string_view(buffer.data(), home.size());
}

Result<std::optional<std::string_view>> accountHome(uid_t user, std::span<char> buffer) {
  Allocator& heap = heapAllocator();
  for (std::size_t size = initialEntryBuffer(); size <= max_entry_buffer; size *= 2) {
    const Result<std::span<char>> entry_buffer = heap.allocArray<char>(size);
    if (!entry_buffer) return std::nullopt;
    passwd entry{};
    passwd* found = nullptr;
    const int status = getpwuid_r(user, &entry, entry_buffer->data(), size, &found);
    Result<std::optional<std::string_view>> home = std::nullopt;
    if (status == 0 && found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
      home = place(found->pw_dir, buffer);
    }
    heap.freeArray(*entry_buffer);
    if (status != ERANGE) return home;
  }
  return std::nullopt;
}

}  // namespace

Result<std::optional<std::string_view>> homeDir(const Environment& environment, std::span<char> buffer) noexcept {
  if (const std::optional<std::string_view> home = environment.variable("HOME")) return place(*home, buffer);
  return accountHome(environment.user(), buffer);
}

}  // namespace nimbrel::platform
