/*
 * Checks `childCapturesShift` against a table of all twelve pairings of the four configured values
 * with the three requests a program can have made.
 */
#include "surface/ShiftCapture.h"

#include <gtest/gtest.h>

namespace nimbrel::surface {
namespace {

using Configured = config::MouseShiftCapture;
using Requested = terminal::MouseShiftCapture;

TEST(ShiftCapture, AlwaysAndNeverIgnoreTheProgramAndTheRestFollowItsRequest) {
  struct Case {
    Configured configured;
    Requested requested;
    bool captured;
  };
  // A `null` request means the program never asked, so `false_` and `true_` then give their own
  // value; with a request they give way to it, as in `true_` with `false_`, which expects false.
  const Case cases[] = {
      {Configured::always, Requested::null, true},    {Configured::always, Requested::false_, true},
      {Configured::always, Requested::true_, true},   {Configured::never, Requested::null, false},
      {Configured::never, Requested::false_, false},  {Configured::never, Requested::true_, false},
      {Configured::false_, Requested::null, false},   {Configured::true_, Requested::null, true},
      {Configured::false_, Requested::true_, true},   {Configured::true_, Requested::false_, false},
      {Configured::false_, Requested::false_, false}, {Configured::true_, Requested::true_, true},
  };
  for (const Case& c : cases) {
    // The numbers printed on failure are the enumerators' values, configured first, which identify
    // the row.
    EXPECT_EQ(childCapturesShift(c.configured, c.requested), c.captured)
        << int(c.configured) << " " << int(c.requested);
  }
}

}  // namespace
}  // namespace nimbrel::surface
