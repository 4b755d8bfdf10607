/*
 * Checks what beforeSend adds to an event for a thread with no record, with a record and a size,
 * and with a record alone. A ThreadContextScope supplies the calling thread's record, so it must
 * be alive when beforeSend is called.
 */
#include "crash/BeforeSend.h"

#include <gtest/gtest.h>

#include "crash/ThreadContext.h"

namespace nimbrel::crash {
namespace {

TEST(BeforeSend, LeavesAnEventOfAThreadWithoutRecordAsItWas) {
  const Value event = Value::parse(R"({"level":"fatal","tags":{"a":"b"}})");
  EXPECT_EQ(beforeSend(event), event);
}

TEST(BeforeSend, AddsTheThreadTypeAndTheSurfacesDimensionsInTheirOrder) {
  SizeSource size;
  // The grid follows from these numbers: 800 / 10 is 80 columns and 600 / 20 is 30 rows.
  size.store({.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20});
  const ThreadContextScope scope(ThreadType::renderer, &size);
  // Comparing dumped text also fixes the member order: the null "tags" is filled where it stands,
  // and the new "contexts" goes after it.
  EXPECT_EQ(beforeSend(Value::parse(R"({"level":"fatal","tags":null})")).dump(),
            R"({"level":"fatal","tags":{"thread-type":"renderer"},"contexts":{"Dimensions":{"screen-width":800,)"
            R"("screen-height":600,"grid-columns":80,"grid-rows":30,"cell-width":10,"cell-height":20}}})");
}

TEST(BeforeSend, WritesAPixelCountBeyondSigned32BitsAsMinusOne) {
  SizeSource size;
  // 0x80000000 is 2147483648, one above the signed maximum. Divided by 10 it still gives far more
  // than 65535 columns, where the grid is capped.
  size.store({.screen_width = 0x80000000u, .screen_height = 600, .cell_width = 10, .cell_height = 20});
  const ThreadContextScope scope(ThreadType::io, &size);
  const Value event = beforeSend(Value::object());
  EXPECT_EQ(event["contexts"]["Dimensions"]["screen-width"], -1);
  EXPECT_EQ(event["contexts"]["Dimensions"]["grid-columns"], 65535);
  EXPECT_EQ(event["tags"]["thread-type"], "io");
}

TEST(BeforeSend, KeepsAnEventWhoseMembersAreNotObjects) {
  const ThreadContextScope scope(ThreadType::main, nullptr);
  const Value event = Value::parse(R"({"tags":"not an object"})");
  // A string under "tags" cannot take members, so the event must not gain "contexts" either.
  EXPECT_EQ(beforeSend(event), event);
  EXPECT_EQ(beforeSend(Value::parse(R"({"tags":{}})"))["tags"]["thread-type"], "main");
}

}  // namespace
}  // namespace nimbrel::crash
