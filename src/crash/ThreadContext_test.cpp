/*
 * Checks the thread's record through threadContext() and its signal stack through sigaltstack(),
 * which only reports the current stack when its first argument is null.
 */
#include "crash/ThreadContext.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <thread>

namespace nimbrel::crash {
namespace {

TEST(ThreadContext, NamesTheSurfaceOnlyOnItsThreadAndOnlyWithinTheScope) {
  const SizeSource size;
  EXPECT_FALSE(threadContext().present);
  {
    const ThreadContextScope scope(ThreadType::renderer, &size);
    EXPECT_TRUE(threadContext().present);
    EXPECT_EQ(threadContext().size, &size);
    EXPECT_EQ(threadContext().type, ThreadType::renderer);
    // Starts out true, so the check below fails unless the other thread really wrote false.
    bool seen_elsewhere = true;
    std::thread([&] { seen_elsewhere = threadContext().present; }).join();
    EXPECT_FALSE(seen_elsewhere);
  }
  // The record was empty before the scope, and that is what its end brings back.
  EXPECT_FALSE(threadContext().present);
  EXPECT_EQ(threadContext().size, nullptr);
}

TEST(ThreadContext, AScopeInsideAnotherGivesTheOuterRecordBack) {
  // A call that marks the thread, made by another that marked it already.
  const SizeSource outer_size;
  const SizeSource inner_size;
  const ThreadContextScope outer(ThreadType::main, &outer_size);
  {
    const ThreadContextScope inner(ThreadType::io, &inner_size);
    EXPECT_EQ(threadContext().size, &inner_size);
  }
  EXPECT_TRUE(threadContext().present);
  EXPECT_EQ(threadContext().size, &outer_size);
  EXPECT_EQ(threadContext().type, ThreadType::main);
}

TEST(ThreadContext, AScopeGivesItsThreadAnAlternateSignalStack) {
  // Without one, a thread whose stack overflowed could not run the handler.
  stack_t before{};
  stack_t after{};
  // A new thread is used because the test's own may still hold a stack from an earlier scope,
  // which lasts until the thread ends.
  std::thread([&] {
    ::sigaltstack(nullptr, &before);
    const ThreadContextScope scope(ThreadType::io, nullptr);
    ::sigaltstack(nullptr, &after);
  }).join();
  EXPECT_EQ(after.ss_flags & SS_DISABLE, 0);
  if ((before.ss_flags & SS_DISABLE) == 0) {
    EXPECT_EQ(after.ss_sp, before.ss_sp) << "one already there (the sanitizer's) is kept";
  } else {
    // A lower bound only, well under the 256 KiB that AltStack maps.
    EXPECT_GE(after.ss_size, std::size_t(64 * 1024));
  }
}

}  // namespace
}  // namespace nimbrel::crash
