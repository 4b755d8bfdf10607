#pragma once

// A notification service whose server the test plays: it keeps every
// request added and every identifier removed, completes each addition at
// once (with `failure` as its error while that is set), and answers for the
// user through `respond`. While it lives it is the installed service (the
// one before it comes back when it goes).

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UserNotifications.h"

namespace vorlix::testing {

class FakeUserNotifications final : public UserNotifications {
 public:
  FakeUserNotifications() : previous_(UserNotifications::installed()) { UserNotifications::install(this); }
  ~FakeUserNotifications() override { UserNotifications::install(previous_); }

  void add(NotificationRequest request, Completion completion) override {
    if (!failure) added.push_back(request);
    completion(failure);
  }
  void removeDelivered(const std::vector<std::string>& identifiers) override {
    removed.insert(removed.end(), identifiers.begin(), identifiers.end());
  }

  // The user chose `action` on the request added with `identifier`; an
  // identifier never added answers nothing.
  void respond(std::string_view identifier, std::string_view action) {
    const auto found = std::find_if(added.begin(), added.end(),
                                    [identifier](const NotificationRequest& request) { return request.identifier == identifier; });
    if (found == added.end()) return;
    // A copy: a slot may add requests.
    const NotificationRequest request = *found;
    responses.emit(NotificationResponse{std::string(action), request});
  }

  std::optional<std::string> failure;
  std::vector<NotificationRequest> added;
  std::vector<std::string> removed;

 private:
  UserNotifications* previous_;
};

}  // namespace vorlix::testing
