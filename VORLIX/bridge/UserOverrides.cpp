/*
 * Reads the theme override from the user defaults and writes it out as a small configuration file
 * for the core. Writing goes from the published theme through the check for control characters to
 * the private folder and then the atomic write; a failure at one of these steps is logged and
 * gives no path. Storing a default, changing the published theme and posting the notice are
 * separate steps, so the caller must do each one it needs.
 */
#include "bridge/UserOverrides.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "base/AtomicWrite.h"
#include "base/Defaults.h"
#include "base/Logger.h"
#include "base/NotificationCenter.h"

namespace vorlix {
namespace {

const Logger overrides_log{"UserOverrides"};

bool holdsControlCharacter(std::string_view text) {
  // Without the cast the bytes of a name such as "é" could be negative where char is signed, and
  // would count as below 0x20.
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The folder made, or made private again, for this user alone; false when
// something else stands in its place.
bool privateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  // mkdir sets the mode as it creates the folder, so a new one is at no time open to others. A
  // folder already there is accepted here and judged below.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  // lstat looks at the name itself, so a link to a folder is refused, as is a folder owned by
  // another user.
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return false;
  return (status.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

UserOverrides& UserOverrides::shared() {
  static UserOverrides overrides(Defaults::standard(), NotificationCenter::shared(), Environment::process());
  return overrides;
}

UserOverrides::UserOverrides(Defaults& defaults, NotificationCenter& center, const Environment& environment)
    : theme(defaults.stringValue(themeKey)), defaults_(defaults), center_(center), environment_(environment) {}

void UserOverrides::storeDefault(std::string_view key, std::optional<std::string> value) {
  if (value) {
    defaults_.set(std::string(key), DefaultsValue(std::move(*value)));
  } else {
    defaults_.remove(key);
  }
}

void UserOverrides::postDidChange() { center_.post(userOverridesDidChangeNotification); }

std::filesystem::path UserOverrides::overrideFolder(const Environment& environment) {
  const std::optional<std::string_view> runtime = environment.variable("XDG_RUNTIME_DIR");
  // A relative path would depend on the working directory, so it counts as unset.
  if (runtime && std::filesystem::path(*runtime).is_absolute()) return std::filesystem::path(*runtime) / "vorlix";
  return Defaults::standardFolder(environment);
}

std::optional<std::filesystem::path> UserOverrides::privateOverrideFolder(const Environment& environment) {
  std::filesystem::path folder = overrideFolder(environment);
  if (!privateFolder(folder)) {
    overrides_log.error("cannot make the private folder {}", folder.string());
    return std::nullopt;
  }
  return folder;
}

std::optional<std::string> UserOverrides::writeOverrideFile() {
  std::vector<std::string> lines;
  if (const std::optional<std::string>& name = theme.get()) {
    if (holdsControlCharacter(*name)) {
      overrides_log.error("theme override left out: its name holds a control character");
    } else {
      lines.push_back("theme = " + *name);
    }
  }
  if (lines.empty()) return std::nullopt;
  std::string text;
  // The break goes between lines only, so a single line ends without one.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;

  const std::optional<std::filesystem::path> folder = privateOverrideFolder(environment_);
  if (!folder) return std::nullopt;
  const std::filesystem::path file = *folder / overrideFileName;
  if (const Expected<void> written = writeFileAtomically(file, text); !written) {
    overrides_log.error("cannot write {}: {}", file.string(), written.error().message);
    return std::nullopt;
  }
  return file.string();
}

}  // namespace vorlix
