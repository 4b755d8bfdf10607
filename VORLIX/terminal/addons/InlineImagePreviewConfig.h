#pragma once

// How the inline-image preview switch reaches the terminal core: while it
// is off, every load of the configuration adds one file after the user's
// that sets the kitty image store to nothing, so panes keep no images; the
// application's override file, loaded after it, still wins. A change of
// the switch reloads the configuration. Main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"
#include "base/Subscriptions.h"

namespace vorlix {

class InlineImagePreviewPreference;

namespace InlineImagePreviewConfig {

inline constexpr std::string_view fileName = "vorlix-inline-images-off.conf";
inline constexpr std::string_view fileText = "image-storage-limit = 0\n";

// The files to load after the user's: none while preview is on; while it
// is off the file above, written in the application's private override
// folder (none when it cannot be written).
std::vector<std::string> configFiles(bool previewEnabled, const Environment& environment = Environment::process());

// What the app loads for the preference, read at each load.
std::function<std::vector<std::string>()> filesFollowing(InlineImagePreviewPreference& preference);

// Runs `reload` after every change of the switch, while `subscriptions`
// lives.
void reloadOnChange(Subscriptions& subscriptions, std::function<void()> reload);

}  // namespace InlineImagePreviewConfig
}  // namespace vorlix
