/*
 * Keeps three containers in step: a list for age, a map from server id to entry, and a map from
 * identifier to id. Single entries leave through take, which insert also uses for replacing and
 * evicting, so one place removes them from all three.
 */
#include "platform/DeliveredNotifications.h"

#include <utility>

namespace vorlix {

void DeliveredNotifications::insert(ServerId id, NotificationRequest request) {
  (void)take(id);
  if (const std::optional<ServerId> earlier = idOf(request.identifier)) (void)take(*earlier);
  if (capacity_ == 0) return;
  // With capacity 2 and ids 7 and 9 held, a new 11 drops 7. Duplicates are already gone, so
  // replacing an entry evicts no other.
  if (order_.size() == capacity_) (void)take(order_.front());
  // The identifier is copied here, before the request is moved from below.
  ids_.insert_or_assign(request.identifier, id);
  order_.push_back(id);
  entries_.insert_or_assign(id, Entry{std::move(request), std::prev(order_.end())});
}

const NotificationRequest* DeliveredNotifications::find(ServerId id) const {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second.request;
}

std::optional<DeliveredNotifications::ServerId> DeliveredNotifications::idOf(std::string_view identifier) const {
  const auto found = ids_.find(identifier);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

std::optional<NotificationRequest> DeliveredNotifications::take(ServerId id) {
  const auto found = entries_.find(id);
  if (found == entries_.end()) return std::nullopt;
  NotificationRequest request = std::move(found->second.request);
  // The stored iterator saves a search; list iterators survive the removal of other elements.
  order_.erase(found->second.position);
  entries_.erase(found);
  ids_.erase(request.identifier);
  return request;
}

std::vector<NotificationRequest> DeliveredNotifications::requests() const {
  std::vector<NotificationRequest> requests;
  for (const ServerId id : order_) requests.push_back(entries_.at(id).request);
  return requests;
}

std::vector<DeliveredNotifications::ServerId> DeliveredNotifications::takeAll() {
  std::vector<ServerId> ids(order_.begin(), order_.end());
  order_.clear();
  entries_.clear();
  ids_.clear();
  return ids;
}

}  // namespace vorlix
