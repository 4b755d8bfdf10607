#pragma once

// The application's JSON coders, shared by every store and client so that
// all of them code dates alike. Constant: nothing reconfigures them.

#include "base/JSONCoder.h"

namespace vorlix {

inline constexpr JSONEncoder sharedISO8601Encoder{DateCodingStrategy::iso8601, JSONOutputFormatting::compact};
// For files that people read or compare.
inline constexpr JSONEncoder sharedPrettyISO8601Encoder{DateCodingStrategy::iso8601,
                                                        JSONOutputFormatting::prettySorted};
inline constexpr JSONDecoder sharedISO8601Decoder{DateCodingStrategy::iso8601};

// The remote pairing client and the bot bridge.
inline constexpr JSONEncoder sharedNetworkEncoder{};
inline constexpr JSONDecoder sharedNetworkDecoder{};

// Saved terminal sessions and the application icon settings.
inline constexpr JSONEncoder sharedStoreEncoder{};
inline constexpr JSONDecoder sharedStoreDecoder{};

}  // namespace vorlix
