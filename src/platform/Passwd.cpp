/*
 * Looks up the environment's user and copies shell, home and name into the caller's allocator. A
 * lookup that fails or finds nobody is logged and yields an empty Entry as a success, so callers
 * see an error from the copying only when memory runs out. On such an error the copies already
 * made are released first.
 */
#include "platform/Passwd.h"

#include <array>
#include <cstring>

#include "platform/Account.h"
#include "platform/log/Log.h"

namespace nimbrel::passwd {

namespace {

void release(Allocator& allocator, std::optional<std::string_view> text) {
  // The view leaves out the terminator, but the allocation included it, so one is added to give
  // back the size that was asked for.
  if (text) allocator.free(const_cast<char*>(text->data()), text->size() + 1, 1);
}

Result<std::optional<std::string_view>> copyField(Allocator& allocator, const char* field) {
  if (field == nullptr || field[0] == '\0') return std::nullopt;
  const std::size_t size = std::strlen(field);
  // One byte more than the text, for the terminator: `/bin/sh` has 7 characters and takes 8 bytes.
  const std::span<char> copy = TRY(allocator.allocArray<char>(size + 1));
  std::memcpy(copy.data(), field, size + 1);
  return std::string_view(copy.data(), size);
}

}  // namespace

Result<Entry> get(Allocator& allocator, const platform::Environment& environment) noexcept {
  const platform::Account account = TRY(platform::Account::lookUp(environment, environment.user()));
  if (account.status() != 0) {
    log(Level::warning, "passwd", "error retrieving pw entry code={}", account.status());
    return Entry{};
  }
  const ::passwd* const found = account.entry();
  if (found == nullptr) {
    log(Level::warning, "passwd", "no pw entry to detect default shell, will default to 'sh'");
    return Entry{};
  }

  Entry entry;
  // Pairs each destination with its source, so one loop does the copying and one place handles its
  // failure.
  const std::array<std::pair<std::optional<std::string_view>*, const char*>, 3> fields = {{
      {&entry.shell, found->pw_shell},
      {&entry.home, found->pw_dir},
      {&entry.name, found->pw_name},
  }};
  for (const auto& [copy, field] : fields) {
    const Result<std::optional<std::string_view>> copied = copyField(allocator, field);
    if (!copied) {
      // Fields not reached yet are still absent and release skips them, so this frees just the
      // copies made so far.
      for (const std::optional<std::string_view> text : {entry.shell, entry.home, entry.name}) release(allocator, text);
      return fail(copied.error());
    }
    *copy = *copied;
  }
  return entry;
}

}  // namespace nimbrel::passwd
