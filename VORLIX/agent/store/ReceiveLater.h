#pragma once

// Receiving a store notice on a later turn of the main queue rather than
// inside the operation that sent it: the operation is then over, and the
// receiver sees the store as the whole action left it.
//
//   receiver_ = receiveLater(store.sessionDidUpdate, MainQueue::shared(),
//                            [this](const AgentSessionStore::SessionUpdate& update) { ... });
//
// A notice on its way when the returned handle goes is not delivered.

#include <functional>
#include <memory>
#include <utility>

#include "base/Connection.h"
#include "base/MainQueue.h"
#include "base/Signal.h"

namespace vorlix {

struct LaterConnection {
  Connection connection;
  std::shared_ptr<const bool> alive;
};

template <class Payload>
LaterConnection receiveLater(Signal<const Payload&>& subject, MainQueue& queue,
                             std::function<void(const Payload&)> receive) {
  auto alive = std::make_shared<const bool>(true);
  Connection connection = subject.connect(
      [&queue, receive = std::move(receive), weak = std::weak_ptr<const bool>(alive)](const Payload& payload) {
        queue.post([receive, weak, payload] {
          if (weak.lock()) receive(payload);
        });
      });
  return {std::move(connection), std::move(alive)};
}

}  // namespace vorlix
