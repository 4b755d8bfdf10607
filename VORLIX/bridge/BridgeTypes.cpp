/*
 * Gives a bridge error its fixed text, empty for unlisted values.
 */
#include "bridge/BridgeTypes.h"

namespace vorlix {

std::string_view errorDescription(Error error) {
  switch (error) {
    case Error::apiFailed:
      return "libnimbrel API call failed";
  }
  return {};
}

}  // namespace vorlix
