#pragma once

// The theme files in the user's themes folder of the core, kept listed for
// the theme menu's "Imported" section.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/Subscriptions.h"

namespace vorlix {

struct Environment;

// Posted, with no sender, after a theme file was added to the themes folder.
inline constexpr std::string_view userThemeRegistryDidChangeNotification = "UserThemeRegistry.didChange";

// `$XDG_CONFIG_HOME/nimbrel/themes`, where the core looks themes up; empty
// without a home folder.
std::filesystem::path userThemesFolder(const Environment& environment);

class UserThemeRegistry {
 public:
  static UserThemeRegistry& shared();

  UserThemeRegistry(std::filesystem::path folder, MainQueue& queue,
                    NotificationCenter& center = NotificationCenter::shared());
  UserThemeRegistry(const UserThemeRegistry&) = delete;
  UserThemeRegistry& operator=(const UserThemeRegistry&) = delete;

  // The folder's regular, non-hidden file names in the user's collation order.
  Published<std::vector<std::string>> themeNames{{}};

  // Re-reads the folder now.
  void refresh();

 private:
  std::filesystem::path folder_;
  // Checked by refreshes queued from a notice, which may run after this is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Subscriptions notifications_;
};

}  // namespace vorlix
