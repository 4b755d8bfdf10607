#pragma once

// A notification service whose server the test plays: it keeps every
// request added, every identifier removed and the categories registered,
// completes each addition at once (with `failure` as its error while that
// is set), reports `authorization`, and answers for the user through
// `respond`. While it lives it is the installed service (the
// one before it comes back when it goes).

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/UserNotifications.h"

namespace vorlix::testing {

class FakeUserNotifications final : public UserNotifications {
 public:
  FakeUserNotifications() : previous_(UserNotifications::installed()) { UserNotifications::install(this); }
  ~FakeUserNotifications() override { UserNotifications::install(previous_); }

  void add(NotificationRequest request, Completion completion = {}) override {
    if (!failure) added.push_back(request);
    if (completion) completion(failure);
  }
  void removeDelivered(const std::vector<std::string>& identifiers) override {
    removed.insert(removed.end(), identifiers.begin(), identifiers.end());
  }
  void removeAllDelivered() override {
    for (const NotificationRequest& request : added) removed.push_back(request.identifier);
  }
  void setCategories(std::vector<NotificationCategory> registered) override { categories = std::move(registered); }
  NotificationSettings settings() const override { return {authorization}; }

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
  NotificationAuthorization authorization = NotificationAuthorization::authorized;
  std::vector<NotificationRequest> added;
  std::vector<std::string> removed;
  std::vector<NotificationCategory> categories;

 private:
  UserNotifications* previous_;
};

}  // namespace vorlix::testing
