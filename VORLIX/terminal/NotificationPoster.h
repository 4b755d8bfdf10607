#pragma once

// What the panes' notices are handed to: the application's notification
// centre, which tags each with its pane's project and holds it back during
// the user's quiet hours. The shell installs it; with none installed a
// notice goes nowhere. Main thread.

#include <map>
#include <optional>
#include <string>

#include "base/UUID.h"

namespace vorlix {

struct NotificationPost {
  std::string title;
  std::optional<std::string> subtitle;
  std::string body;
  std::string category;
  std::string kind;
  std::optional<UUID> projectId;
  std::optional<UUID> surfaceId;
  // Texts by key, in key order after the center's own entries.
  std::map<std::string, std::string> extraUserInfo;
  bool playSound = false;
  bool bypassQuietHours = false;
};

class NotificationPoster {
 public:
  virtual ~NotificationPoster() = default;

  virtual void post(NotificationPost notification) = 0;

  // The installed poster, or null.
  static NotificationPoster* installed();
  // None removes it. The caller keeps it alive while installed.
  static void install(NotificationPoster* poster);
};

}  // namespace vorlix
