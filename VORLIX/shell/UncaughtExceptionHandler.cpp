/*
 * Chains a handler in front of the process's terminate handler. Installing stores a record
 * function and, the first time, swaps the handler in and remembers the one it replaced. On
 * termination the current exception is described, the record gets the text, and the remembered
 * handler takes over.
 */
#include "shell/UncaughtExceptionHandler.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

namespace vorlix {
namespace {

// A function-local static is built on first use, so installing works even during static
// initialization.
std::function<void(std::string_view)>& recordOfUncaught() {
  static std::function<void(std::string_view)> record;
  return record;
}

std::terminate_handler previous_terminate_handler = nullptr;
bool terminate_handler_installed = false;

std::string describeCurrentException() {
  const std::exception_ptr exception = std::current_exception();
  if (!exception) return "terminated without an exception";
  try {
    // Rethrowing is how the exception's type is found: the catch clauses below sort it.
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return std::string(typeid(error).name()) + ": " + error.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

[[noreturn]] void recordAndTerminate() {
  if (const auto& record = recordOfUncaught()) record(describeCurrentException());
  if (previous_terminate_handler != nullptr) previous_terminate_handler();
  // Reached when there is no earlier handler or it returns; a terminate handler must not return.
  std::abort();
}

}  // namespace

void installUncaughtExceptionHandler(std::function<void(std::string_view)> record) {
  recordOfUncaught() = std::move(record);
  // A second set_terminate would hand back recordAndTerminate as the previous handler, which would
  // then call itself without end.
  if (terminate_handler_installed) return;
  previous_terminate_handler = std::set_terminate(recordAndTerminate);
  terminate_handler_installed = true;
}

}  // namespace vorlix
