#pragma once

// Named notifications, posted to the observers of their name, on the main
// thread. An observer may be limited to one sender; observers are called
// synchronously, in the order they were added. An observer added during a post
// is not called by it; one removed during a post is not called after that.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/UserInfo.h"

namespace vorlix {

class MainQueue;

struct Notification {
  std::string_view name;
  // Whoever posted it, or null.
  const void* sender;
  const UserInfo& userInfo;
};

// The registration of one observer; 0 is never one.
struct ObserverToken {
  std::uint64_t value = 0;

  friend bool operator==(const ObserverToken&, const ObserverToken&) = default;
};

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // The process's default center.
  static NotificationCenter& shared();

  // `sender` null: notifications of any sender.
  ObserverToken addObserver(std::string_view name, const void* sender, Handler handler);
  // A token removed already is left alone.
  void removeObserver(ObserverToken token);
  // A name nobody observes is no error.
  void post(std::string_view name, const void* sender = nullptr, const UserInfo& userInfo = {});
  // From any thread: posts on a later turn of `queue`, the shared main queue
  // by default.
  void postFromAnyThread(std::string name, const void* sender, UserInfo userInfo);
  void postFromAnyThread(std::string name, const void* sender, UserInfo userInfo, MainQueue& queue);

 private:
  struct Observer {
    std::uint64_t id;
    const void* sender;
    Handler handler;
    bool removed = false;
  };

  std::map<std::string, std::vector<std::shared_ptr<Observer>>, std::less<>> observers_;
  std::unordered_map<std::uint64_t, std::string> names_;
  std::uint64_t last_id_ = 0;
};

}  // namespace vorlix
