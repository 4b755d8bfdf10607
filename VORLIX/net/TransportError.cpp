/*
 * Tells from a fixed list whether a transport failure may pass by itself; a code outside the list,
 * such as a failed secure connection, counts as lasting.
 */
#include "net/TransportError.h"

#include <algorithm>
#include <array>

namespace vorlix {

bool isTransient(TransportErrorCode code) {
  static constexpr std::array transient = {
      TransportErrorCode::timedOut,           TransportErrorCode::networkConnectionLost,
      TransportErrorCode::notConnectedToInternet, TransportErrorCode::dnsLookupFailed,
      TransportErrorCode::cannotConnectToHost, TransportErrorCode::cannotFindHost,
      TransportErrorCode::resourceUnavailable,
  };
  return std::ranges::find(transient, code) != transient.end();
}

}  // namespace vorlix
