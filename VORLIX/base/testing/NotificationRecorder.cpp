/*
 * Subscribes to each given name and appends every notification received to one list, in order of
 * arrival.
 */
#include "base/testing/NotificationRecorder.h"

namespace vorlix::testing {

NotificationRecorder::NotificationRecorder(const std::vector<std::string_view>& names, NotificationCenter& center)
    : subscriptions_(center) {
  for (const std::string_view name : names) {
    // The closure writes through `this`, so the recorder must stay at its address, which is why it
    // cannot be copied.
    subscriptions_.observe(name, nullptr, [this](const Notification& notification) {
      posted_.push_back({std::string(notification.name), notification.sender, notification.userInfo});
    });
  }
}

std::vector<std::string> NotificationRecorder::names() const {
  std::vector<std::string> names;
  for (const PostedNotification& notification : posted_) names.push_back(notification.name);
  return names;
}

}  // namespace vorlix::testing
