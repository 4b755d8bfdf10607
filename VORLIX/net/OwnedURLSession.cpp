/*
 * Pairs a session with a flag that decides whether teardown may cancel it.
 */
#include "net/OwnedURLSession.h"

namespace vorlix {

HTTPSessionConfiguration standardProviderSessionConfiguration(std::optional<double> requestTimeout) {
  return {.requestTimeout = requestTimeout.value_or(60), .resourceTimeout = 3600};
}

OwnedURLSession OwnedURLSession::make(std::shared_ptr<HTTPSession> lent, std::optional<double> requestTimeout) {
  // The timeout argument has no effect here: a lent session keeps the configuration its owner gave
  // it.
  if (lent) return {std::move(lent), false};
  return {HTTPSession::make(standardProviderSessionConfiguration(requestTimeout)), true};
}

void OwnedURLSession::tearDown() const {
  if (ownsSession) session->invalidateAndCancel();
}

}  // namespace vorlix
