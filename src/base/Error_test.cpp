/*
 * Checks the text of an error and how TRY and TRY_MAP carry one out of nested calls, using small
 * functions that fail for chosen inputs.
 */
#include "base/Error.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

Result<int> half(int value) {
  if (value % 2 != 0) return fail(Error::InvalidData);
  return value / 2;
}

Result<void> check(bool ok) {
  if (!ok) return fail(Error::OutOfSpace);
  return {};
}

Result<int> quarter(int value) {
  const int h = TRY(half(value));
  TRY(check(h >= 0));
  return TRY(half(h));
}

Error renamed(Error error) { return error == Error::OutOfMemory ? Error::StyleSetOutOfMemory : error; }

Result<int> allocates(bool ok) {
  TRY_MAP(ok ? Result<void>{} : fail(Error::OutOfMemory), renamed);
  return 1;
}

TEST(Error, LogFormIsErrorDotName) {
  EXPECT_EQ(fmt::format("err={}", Error::OutOfMemory), "err=error.OutOfMemory");
  EXPECT_EQ(errorName(Error::HyperlinkSetNeedsRehash), "HyperlinkSetNeedsRehash");
}

TEST(Error, TryPropagatesTheFirstError) {
  // 8 halves to 4 and then to 2. 6 halves to 3, which the second half refuses as odd. -8 halves to
  // -4, which check refuses before the second half runs.
  EXPECT_EQ(*quarter(8), 2);
  EXPECT_EQ(quarter(6).error(), Error::InvalidData);
  EXPECT_EQ(quarter(-8).error(), Error::OutOfSpace);
  EXPECT_EQ(*allocates(true), 1);
  EXPECT_EQ(allocates(false).error(), Error::StyleSetOutOfMemory);
}

}  // namespace
}  // namespace nimbrel
