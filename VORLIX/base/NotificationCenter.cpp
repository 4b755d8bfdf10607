#include "base/NotificationCenter.h"

#include <algorithm>
#include <utility>

#include "base/MainQueue.h"
#include "base/MainThread.h"

namespace vorlix {

NotificationCenter& NotificationCenter::shared() {
  // Never destroyed: observers may be removed by static objects as they go.
  static NotificationCenter& center = *new NotificationCenter();
  return center;
}

ObserverToken NotificationCenter::addObserver(std::string_view name, const void* sender, Handler handler) {
  assertMainThread("NotificationCenter::addObserver");
  const std::uint64_t id = ++last_id_;
  auto found = observers_.find(name);
  if (found == observers_.end()) found = observers_.emplace(std::string(name), std::vector<std::shared_ptr<Observer>>{}).first;
  found->second.push_back(std::make_shared<Observer>(Observer{id, sender, std::move(handler)}));
  names_.emplace(id, name);
  return ObserverToken{id};
}

void NotificationCenter::removeObserver(ObserverToken token) {
  assertMainThread("NotificationCenter::removeObserver");
  const auto name = names_.find(token.value);
  if (name == names_.end()) return;
  const auto found = observers_.find(name->second);
  auto& list = found->second;
  const auto observer = std::ranges::find(list, token.value, &Observer::id);
  // A post holding it sees the flag.
  (*observer)->removed = true;
  list.erase(observer);
  if (list.empty()) observers_.erase(found);
  names_.erase(name);
}

void NotificationCenter::post(std::string_view name, const void* sender, const UserInfo& userInfo) {
  assertMainThread("NotificationCenter::post");
  const auto found = observers_.find(name);
  if (found == observers_.end()) return;
  // Those observing when the post began, held while they are called.
  std::vector<std::shared_ptr<Observer>> receivers;
  for (const auto& observer : found->second) {
    if (observer->sender == nullptr || observer->sender == sender) receivers.push_back(observer);
  }
  const Notification notification{name, sender, userInfo};
  for (const auto& observer : receivers) {
    if (!observer->removed) observer->handler(notification);
  }
}

void NotificationCenter::postFromAnyThread(std::string name, const void* sender, UserInfo userInfo) {
  postFromAnyThread(std::move(name), sender, std::move(userInfo), MainQueue::shared());
}

void NotificationCenter::postFromAnyThread(std::string name, const void* sender, UserInfo userInfo,
                                           MainQueue& queue) {
  queue.post([this, name = std::move(name), sender, userInfo = std::move(userInfo)] {
    post(name, sender, userInfo);
  });
}

}  // namespace vorlix
