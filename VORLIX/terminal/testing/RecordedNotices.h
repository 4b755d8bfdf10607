#pragma once

// A notification poster of tests: keeps each notice it is handed, and is
// the installed one while it lives.

#include <vector>

#include "terminal/NotificationPoster.h"

namespace vorlix::testing {

class RecordedNotices final : public NotificationPoster {
 public:
  RecordedNotices() { NotificationPoster::install(this); }
  ~RecordedNotices() override { NotificationPoster::install(nullptr); }
  RecordedNotices(const RecordedNotices&) = delete;
  RecordedNotices& operator=(const RecordedNotices&) = delete;

  void post(NotificationPost notification) override { posted.push_back(std::move(notification)); }

  std::vector<NotificationPost> posted;
};

}  // namespace vorlix::testing
