/*
 * Expands the message list a second time, now into function bodies that each log one line at error
 * level.
 */
#include "platform/log/ErrorMessages.h"

#include <fmt/format.h>

namespace nimbrel::error_log {

// Strips a row's parentheses: `(path, err)` becomes `path, err`.
#define NIMBREL_UNPARENTHESISED(...) __VA_ARGS__
// __VA_OPT__ drops the comma for rows without arguments.
#define NIMBREL_LOG_ERROR(scope, format, ...) log(Level::error, scope, format __VA_OPT__(, ) __VA_ARGS__)
#define NIMBREL_DEFINE_ERROR_MESSAGE(routine, scope, format, parameters, arguments) \
  [[gnu::noinline]] void routine parameters noexcept {                               \
    NIMBREL_LOG_ERROR(scope, format, NIMBREL_UNPARENTHESISED arguments);            \
  }
NIMBREL_ERROR_MESSAGES(NIMBREL_DEFINE_ERROR_MESSAGE)
#undef NIMBREL_DEFINE_ERROR_MESSAGE
#undef NIMBREL_LOG_ERROR
#undef NIMBREL_UNPARENTHESISED

}  // namespace nimbrel::error_log
