/*
 * Checks the eviction order at the default capacity, then the bound on the map's size while
 * several threads store and look up at once.
 */
#include "agent/providers/GeminiThoughtSignatures.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

std::string idOf(int index) { return "call-" + std::to_string(index); }

TEST(GeminiThoughtSignatures, TheOldestIdGoesFirstAndAStoredIdKeepsItsPlace) {
  GeminiThoughtSignatures signatures;
  for (int index = 1; index <= 512; ++index) signatures.store("sig-" + std::to_string(index), idOf(index));
  // The map is full at 512, and replacing a signature adds no id, so nothing is evicted yet.
  signatures.store("replaced", idOf(1));
  EXPECT_EQ(signatures.lookup(idOf(1)), "replaced");
  EXPECT_EQ(signatures.lookup(idOf(512)), "sig-512");

  // The 513th id pushes out the first, although that one was written last.
  signatures.store("sig-513", idOf(513));
  EXPECT_EQ(signatures.lookup(idOf(1)), std::nullopt) << "replacing did not make the first id younger";
  EXPECT_EQ(signatures.lookup(idOf(2)), "sig-2");
  EXPECT_EQ(signatures.lookup(idOf(513)), "sig-513");

  signatures.store("sig-514", idOf(514));
  EXPECT_EQ(signatures.lookup(idOf(2)), std::nullopt) << "one id evicted per store";
  EXPECT_EQ(signatures.lookup(idOf(3)), "sig-3");
}

TEST(GeminiThoughtSignatures, ThreadsStoreAndLookUpAtOnce) {
  GeminiThoughtSignatures signatures(64);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&signatures, thread] {
      for (int index = 0; index < 2000; ++index) {
        // Steps of 10000 keep the threads' ids apart, as each thread uses 2000.
        const std::string id = idOf(thread * 10000 + index);
        signatures.store("sig", id);
        (void)signatures.lookup(idOf(thread * 10000 + index / 2));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  int kept = 0;
  for (int thread = 0; thread < 4; ++thread) {
    for (int index = 0; index < 2000; ++index) kept += signatures.lookup(idOf(thread * 10000 + index)) ? 1 : 0;
  }
  // Of 8000 distinct ids stored, exactly the capacity remains, whichever order the threads ran in.
  EXPECT_EQ(kept, 64);
}

}  // namespace
}  // namespace vorlix
