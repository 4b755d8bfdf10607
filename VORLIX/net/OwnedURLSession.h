#pragma once

// The session a provider client sends all its requests through, and
// whether the client made it (and tears it down when it goes) or was lent
// it by an owner that outlives the client. Copies share the one session.

#include <memory>
#include <optional>

#include "net/HTTPSession.h"

namespace vorlix {

// 60 seconds of silence (or the client's own value), 3600 for a transfer.
HTTPSessionConfiguration standardProviderSessionConfiguration(std::optional<double> requestTimeout = std::nullopt);

struct OwnedURLSession {
  std::shared_ptr<HTTPSession> session;
  bool ownsSession = false;

  // A lent session as it comes; without one a new standard session, owned.
  static OwnedURLSession make(std::shared_ptr<HTTPSession> lent, std::optional<double> requestTimeout = std::nullopt);

  // The client's teardown: an owned session cancels what still runs and
  // takes nothing new; a lent one is left alone.
  void tearDown() const;
};

}  // namespace vorlix
