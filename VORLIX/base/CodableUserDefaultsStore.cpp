/*
 * Handles a failed decode in two steps: one error line in the log with the key, size and type,
 * then a report of the same error under that key.
 */
#include "base/CodableUserDefaultsStore.h"

#include "base/Logger.h"
#include "base/StoreFailureReporter.h"

namespace vorlix {

namespace {

const Logger user_defaults_store_logger{"CodableUserDefaultsStore"};

}  // namespace

void reportUserDefaultsDecodeFailure(std::string_view key, std::size_t bytes, std::string_view type,
                                     const AppError& error) {
  user_defaults_store_logger.error("decode failed for {} ({} bytes, type={}): {}", key, bytes, type, error.message);
  reportStoreFailure(key, "decode", error);
}

}  // namespace vorlix
