/*
 * Runs one table of bodies through both overloads of guarded, then compares the error handed to
 * the fail callback, if any, and the value returned.
 */
#include "embed/Guard.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <stdexcept>

namespace nimbrel::embed {
namespace {

struct Case {
  const char* reason;
  void (*body)();
  std::optional<Error> logged;
};

TEST(Guard, AnEscapingExceptionBecomesTheFailureLineAndTheNeutralValue) {
  const Case cases[] = {
      {"a body that returns", [] {}, std::nullopt},
      {"the library's out of memory", [] { throw std::bad_alloc(); }, Error::OutOfMemory},
      {"any other exception", [] { throw std::runtime_error("x"); }, Error::Unexpected},
      {"not even an exception class", [] { throw 7; }, Error::Unexpected},
  };
  for (const Case& c : cases) {
    // Static, so that the capture-free fail lambdas can write to it. It outlives each round, hence
    // the reset before both calls.
    static std::optional<Error> logged;
    logged.reset();
    const int result = guarded(-1, [](Error error) { logged = error; }, [&] {
      c.body();
      return 5;
    });
    EXPECT_EQ(logged, c.logged) << c.reason;
    EXPECT_EQ(result, c.logged ? -1 : 5) << c.reason;

    logged.reset();
    // The overload without a neutral value takes the same body, so only the logging is left to
    // compare.
    guarded([](Error error) { logged = error; }, c.body);
    EXPECT_EQ(logged, c.logged) << c.reason << ", with nothing to return";
  }
}

}  // namespace
}  // namespace nimbrel::embed
