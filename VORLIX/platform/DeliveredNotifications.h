#pragma once

// The requests a notification server shows, by the server's id and by the
// request's identifier. It holds a bounded number: past that the oldest
// entry goes first, as a server may never tell of a notification it let
// expire.

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UserNotifications.h"

namespace vorlix {

class DeliveredNotifications {
 public:
  using ServerId = std::uint32_t;
  static constexpr std::size_t defaultCapacity = 256;

  explicit DeliveredNotifications(std::size_t capacity = defaultCapacity) : capacity_(capacity) {}

  // Replaces an entry with the same id or identifier.
  void insert(ServerId id, NotificationRequest request);
  const NotificationRequest* find(ServerId id) const;
  std::optional<ServerId> idOf(std::string_view identifier) const;
  // The entry taken out, none when there was none.
  std::optional<NotificationRequest> take(ServerId id);
  // Every server id, oldest first, and the table emptied.
  std::vector<ServerId> takeAll();
  std::size_t size() const { return order_.size(); }
  // Oldest first.
  std::vector<NotificationRequest> requests() const;

 private:
  struct Entry {
    NotificationRequest request;
    std::list<ServerId>::iterator position;
  };

  std::size_t capacity_;
  // Oldest first.
  std::list<ServerId> order_;
  std::map<ServerId, Entry> entries_;
  std::map<std::string, ServerId, std::less<>> ids_;
};

}  // namespace vorlix
