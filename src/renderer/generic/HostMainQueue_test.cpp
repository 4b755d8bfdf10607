/*
 * Drives HostMainQueue with a hand-run embedder, once in the normal order and once with the
 * embedder's jobs arriving after the queue's destructor. The counter shows that each job runs
 * exactly once in both.
 */
#include "renderer/generic/HostMainQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nimbrel::renderer::generic {
namespace {

// An embedder whose main queue runs when the test says so.
struct Embedder {
  static void post(void* self, void (*job)(void*), void* data) {
    static_cast<Embedder*>(self)->jobs.emplace_back(job, data);
  }
  void run() {
    // The list is taken out first, so a job that posts adds to the next run and not to the vector
    // being walked.
    for (const auto& [job, data] : std::exchange(jobs, {})) job(data);
  }
  std::vector<std::pair<void (*)(void*), void*>> jobs;
};

void count(void* ran) { ++*static_cast<int*>(ran); }

TEST(HostMainQueue, RunsItsJobsWhenTheEmbeddersQueueRuns) {
  Embedder embedder;
  HostMainQueue queue = *HostMainQueue::make({.post = &Embedder::post, .userdata = &embedder});
  int ran = 0;
  const MainQueue main = queue.queue();
  main.post(main.userdata, &count, &ran);
  main.post(main.userdata, &count, &ran);
  EXPECT_EQ(ran, 0) << "nothing runs before the embedder's queue";
  // The first of the two embedder's jobs runs both counts; the second finds nothing waiting.
  embedder.run();
  EXPECT_EQ(ran, 2);
}

TEST(HostMainQueue, AnEmbeddersJobAfterTheDrainAndTheFreeFindsNothing) {
  Embedder embedder;
  int ran = 0;
  {
    HostMainQueue queue = *HostMainQueue::make({.post = &Embedder::post, .userdata = &embedder});
    const MainQueue main = queue.queue();
    main.post(main.userdata, &count, &ran);
    main.post(main.userdata, &count, &ran);
    // Runs both counts but leaves the embedder's two jobs, and their references, in place.
    main.drain(main.userdata);
    EXPECT_EQ(ran, 2) << "the drain runs what waits";
  }
  // The count went from 1 to 3 with the posts and to 2 at the end of the block; the run below
  // brings it to 0.
  ASSERT_EQ(embedder.jobs.size(), 2u);
  // Under the address sanitizer a job reaching freed memory fails here.
  embedder.run();
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace nimbrel::renderer::generic
