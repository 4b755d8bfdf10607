#pragma once

// The notification observers one object registers, removed together: by
// `removeAll` when the object stops, and at the latest when it goes, so
// that no observer outlives its owner. Handlers that refer back to the owner
// may capture it plainly, since they go first.

#include <span>
#include <string_view>
#include <vector>

#include "base/NotificationCenter.h"

namespace vorlix {

class Subscriptions {
 public:
  explicit Subscriptions(NotificationCenter& center = NotificationCenter::shared()) : center_(center) {}
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { removeAll(); }

  void observe(std::string_view name, const void* sender, NotificationCenter::Handler handler) {
    tokens_.push_back(center_.addObserver(name, sender, std::move(handler)));
  }

  // Removes every observer held, oldest first; later `observe` calls hold anew.
  void removeAll() {
    for (const ObserverToken token : tokens_) center_.removeObserver(token);
    tokens_.clear();
  }

  // Oldest first.
  std::span<const ObserverToken> tokens() const { return tokens_; }
  NotificationCenter& center() const { return center_; }

 private:
  NotificationCenter& center_;
  std::vector<ObserverToken> tokens_;
};

// The name the stores and controllers know it by.
using NotificationBag = Subscriptions;

}  // namespace vorlix
