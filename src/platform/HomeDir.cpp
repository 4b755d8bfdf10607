/*
 * Finds the home directory and copies it into the caller's buffer, so the returned views are valid
 * only as long as that buffer is. HOME wins whenever it is set, and only without it is the account
 * entry read. underHome has homeDir fill the start of the buffer and then appends the rest of the
 * path in place.
 */
#include "platform/HomeDir.h"

#include "platform/Account.h"

namespace nimbrel::platform {

namespace {

Result<std::optional<std::string_view>> place(std::string_view home, std::span<char> buffer) {
  if (home.size() > buffer.size()) return fail(Error::BufferTooSmall);
  home.copy(buffer.data(), home.size());
  return std::string_view(buffer.data(), home.size());
}

Result<std::optional<std::string_view>> accountHome(const Environment& environment, std::span<char> buffer) {
  const Result<Account> account = Account::lookUp(environment, environment.user());
  if (!account || account->entry() == nullptr) return std::nullopt;
  const char* const home = account->entry()->pw_dir;
  // An empty directory in the account entry counts as none, while an empty HOME is taken as it is.
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return place(home, buffer);
}

}  // namespace

Result<std::optional<std::string_view>> homeDir(const Environment& environment, std::span<char> buffer) noexcept {
  if (const std::optional<std::string_view> home = environment.variable("HOME")) return place(*home, buffer);
  return accountHome(environment, buffer);
}

Result<std::string_view> underHome(std::string_view path, const Environment& environment,
                                   std::span<char> buffer) noexcept {
  const std::optional<std::string_view> home = TRY(homeDir(environment, buffer));
  if (!home) return fail(Error::HomeDetectionFailed);
  // Drops the "~" only: "~/x" under "/home/me" appends "/x" at byte 8, for 10 bytes in all.
  const std::string_view rest = path.substr(1);
  if (home->size() + rest.size() > buffer.size()) return fail(Error::BufferTooSmall);
  rest.copy(buffer.data() + home->size(), rest.size());
  return std::string_view(buffer.data(), home->size() + rest.size());
}

}  // namespace nimbrel::platform
