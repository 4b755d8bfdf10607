#pragma once

// Records what is posted under some names on a notification centre, the
// process's default one unless told otherwise, for the life of a test:
//
//   NotificationRecorder posted({"a", "b"});
//   NotificationCenter::shared().post("a", &sender);
//   EXPECT_EQ(posted.names(), std::vector<std::string>{"a"});

#include <string>
#include <string_view>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"

namespace vorlix::testing {

struct PostedNotification {
  std::string name;
  const void* sender;
  UserInfo userInfo;
};

class NotificationRecorder {
 public:
  explicit NotificationRecorder(const std::vector<std::string_view>& names,
                                NotificationCenter& center = NotificationCenter::shared());
  NotificationRecorder(const NotificationRecorder&) = delete;
  NotificationRecorder& operator=(const NotificationRecorder&) = delete;

  const std::vector<PostedNotification>& posted() const { return posted_; }
  std::vector<std::string> names() const;
  void clear() { posted_.clear(); }

 private:
  std::vector<PostedNotification> posted_;
  // Last: no observer outlives what it records into.
  Subscriptions subscriptions_;
};

}  // namespace vorlix::testing
