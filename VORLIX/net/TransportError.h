#pragma once

// A failure of the HTTP transport itself (no response, or a body cut short),
// with the numeric codes the retry rules and the turn loop's failover read.

#include <string>

namespace vorlix {

enum class TransportErrorCode : int {
  unknown = -1,
  timedOut = -1001,
  cannotFindHost = -1003,
  cannotConnectToHost = -1004,
  networkConnectionLost = -1005,
  dnsLookupFailed = -1006,
  resourceUnavailable = -1008,
  notConnectedToInternet = -1009,
  secureConnectionFailed = -1200,
};

struct TransportError {
  TransportErrorCode code = TransportErrorCode::unknown;
  std::string message;

  friend bool operator==(const TransportError&, const TransportError&) = default;
};

// A failure that a later attempt may not meet again.
bool isTransient(TransportErrorCode code);

}  // namespace vorlix
