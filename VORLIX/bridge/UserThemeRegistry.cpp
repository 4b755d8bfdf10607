/*
 * Lists the theme files in the user's own themes folder and publishes their names, sorted. The
 * constructor fills the list at once; after that a change notice puts a refresh on the given
 * queue, which reads the folder again and replaces the whole list.
 */
#include "bridge/UserThemeRegistry.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <system_error>

#include "base/Environment.h"
#include "base/UserFolders.h"

namespace vorlix {
namespace {

// Ascending by the user's locale, letter case ignored.
void sortForUser(std::vector<std::string>& names) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
  // Without a collator the names are still sorted, by byte value, so capitals come before small
  // letters.
  if (U_FAILURE(status) || !collator) {
    std::ranges::sort(names);
    return;
  }
  // Secondary strength ignores case but keeps accents apart; "nord" and "Nord" compare equal, and
  // the stable sort leaves them in the order the folder gave.
  collator->setStrength(icu::Collator::SECONDARY);
  std::ranges::stable_sort(names, [&](const std::string& a, const std::string& b) {
    UErrorCode compareStatus = U_ZERO_ERROR;
    return collator->compareUTF8(a, b, compareStatus) == UCOL_LESS;
  });
}

std::vector<std::string> regularVisibleFiles(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {};
  std::filesystem::directory_iterator items(folder, error);
  if (error) return {};
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& item : items) {
    std::string name = item.path().filename().string();
    if (name.starts_with('.')) continue;
    std::error_code kindError;
    // The kind is that of a link's target, so a link to a regular file is listed and one to a
    // folder or to nothing is not.
    if (item.is_regular_file(kindError) && !kindError) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::filesystem::path userThemesFolder(const Environment& environment) {
  const std::optional<std::filesystem::path> config = xdgFolder(environment, XdgFolder::config);
  // The empty path means no folder; refresh then publishes an empty list.
  return config ? *config / "nimbrel" / "themes" : std::filesystem::path();
}

UserThemeRegistry& UserThemeRegistry::shared() {
  static UserThemeRegistry registry(userThemesFolder(Environment::process()), MainQueue::shared());
  return registry;
}

UserThemeRegistry::UserThemeRegistry(std::filesystem::path folder, MainQueue& queue, NotificationCenter& center)
    : folder_(std::move(folder)), notifications_(center) {
  refresh();
  // A notice refreshes later, once the code that posted it has returned.
  notifications_.observe(userThemeRegistryDidChangeNotification, nullptr,
                         [this, &queue, alive = std::weak_ptr<bool>(alive_)](const Notification&) {
                           // The weak pointer is tested when the refresh runs and not when it is
                           // queued, since the registry may be gone by then.
                           queue.post([this, alive] {
                             if (alive.lock()) refresh();
                           });
                         });
}

void UserThemeRegistry::refresh() {
  std::vector<std::string> names = folder_.empty() ? std::vector<std::string>() : regularVisibleFiles(folder_);
  sortForUser(names);
  themeNames.set(std::move(names));
}

}  // namespace vorlix
