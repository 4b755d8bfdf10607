/*
 * Turns the state of the preview switch into the list of extra configuration files for a load.
 * While the switch is off, each request writes the small override file afresh and returns its
 * path. filesFollowing ties this to the live preference, and reloadOnChange triggers the load that
 * asks again.
 */
#include "terminal/addons/InlineImagePreviewConfig.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "base/AppEvent.h"
#include "base/AtomicWrite.h"
#include "base/Logger.h"
#include "bridge/UserOverrides.h"
#include "terminal/addons/InlineImagePreviewPreference.h"

namespace vorlix::InlineImagePreviewConfig {
namespace {

constexpr Logger preview_log{"InlineImagePreview"};

}  // namespace

std::vector<std::string> configFiles(bool previewEnabled, const Environment& environment) {
  // A file written earlier stays on disk, but has no effect through this list once it is no longer
  // named.
  if (previewEnabled) return {};
  const std::optional<std::filesystem::path> folder = UserOverrides::privateOverrideFolder(environment);
  if (!folder) return {};
  const std::filesystem::path file = *folder / fileName;
  // A failed write is logged and gives an empty list, so the load goes on without the override and
  // images stay as the other files set them.
  if (const Expected<void> written = writeFileAtomically(file, fileText); !written) {
    preview_log.error("cannot write {}: {}", file.string(), written.error().message);
    return {};
  }
  return {file.string()};
}

std::function<std::vector<std::string>()> filesFollowing(InlineImagePreviewPreference& preference) {
  // Holds the preference by reference, so it must outlive the returned function. The switch is
  // read at each call, not when the function is made.
  return [&preference] { return configFiles(preference.isEnabled()); };
}

void reloadOnChange(Subscriptions& subscriptions, std::function<void()> reload) {
  subscriptions.observe(rawValue(AppEvent::vorlixInlineImagePreviewChanged), nullptr,
                            [reload = std::move(reload)](const Notification&) { reload(); });
}

}  // namespace vorlix::InlineImagePreviewConfig
