/*
 * Ends a child process through an exception that escapes a noexcept function and checks its exit
 * code and its standard error. Two records are installed over a handler of the test's own, which
 * shows that the later record wins and the handler still runs.
 */
#include "shell/UncaughtExceptionHandler.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace vorlix {
namespace {

[[noreturn]] void previousHandler() {
  std::fputs("previous handler\n", stderr);
  // Leaves with a code that an abort would not give, which proves this handler ended the process.
  _exit(7);
}

void throwError() { throw std::runtime_error("escaped a slot"); }
// As an exception out of a slot meets the event loop's noexcept frame.
void (*volatile slot)() = throwError;
void throwThroughNoexcept() noexcept { slot(); }

// The pattern is anchored at the start, so any output of the first record would break the match.
// The type name in the description depends on the compiler, hence the loose part before
// "runtime_error".
TEST(UncaughtExceptionHandlerDeathTest, RecordsTheExceptionThenRunsTheHandlerItReplaced) {
  EXPECT_EXIT(
      {
        std::set_terminate(previousHandler);
        installUncaughtExceptionHandler([](std::string_view) { std::fputs("first record\n", stderr); });
        installUncaughtExceptionHandler([](std::string_view description) {
          std::fprintf(stderr, "recorded <%.*s>\n", int(description.size()), description.data());
        });
        throwThroughNoexcept();
      },
      ::testing::ExitedWithCode(7), "^recorded <[^>]*runtime_error: escaped a slot>\nprevious handler\n$");
}

}  // namespace
}  // namespace vorlix
