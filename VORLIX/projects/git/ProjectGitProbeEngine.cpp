/*
 * Runs a batch as one job on a serial queue, which hands its probes to the blocking pool and waits
 * there until the last is done. The awaiting caller is resumed with the results, unless its
 * context was cancelled before: then the cancellation resumes it with an empty list. Both sides
 * meet in the shared delivery, whose flag is read and changed under its lock.
 */
#include "projects/git/ProjectGitProbeEngine.h"

#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <utility>
#include <vector>

#include "base/BlockingPool.h"
#include "base/Continuation.h"
#include "base/SerialQueue.h"
#include "base/Task.h"
#include "base/TaskContext.h"
#include "projects/git/ProjectGitProbe.h"

namespace vorlix::ProjectGitProbeEngine {
namespace {

constexpr std::ptrdiff_t probes_at_once = 4;

// Never destroyed: a batch may still run while the process exits.
SerialQueue& coordinator() {
  static SerialQueue* const queue = new SerialQueue("com.densworthy.vorlix.git-state.coordinator");
  return *queue;
}

// Blocks its coordinator job until every probe is done, so that batches
// run strictly one after another.
std::vector<ProjectGitProbeResult> runBatch(const std::vector<ProjectGitProbe>& probes,
                                            const std::optional<std::string>& gitPath) {
  ResultBox box;
  std::counting_semaphore<probes_at_once> permits(probes_at_once);
  std::latch done(static_cast<std::ptrdiff_t>(probes.size()));
  for (const ProjectGitProbe& probe : probes) {
    // Taken before the submit, so a fifth probe waits here, outside the pool, until one of the
    // first four gives its permit back.
    permits.acquire();
    BlockingPool::shared().submit(Qos::utility, [&box, &permits, &done, &probe, &gitPath] {
      ProjectGitProbeResult result = ProjectGitProbe::run(probe, gitPath);
      {
        const std::lock_guard guard(box.lock);
        box.results.push_back(std::move(result));
      }
      permits.release();
      // Must stay last: at zero runBatch may return, which destroys the box and the permits this
      // job refers to.
      done.count_down();
    });
  }
  done.wait();
  const std::lock_guard guard(box.lock);
  return std::move(box.results);
}

}  // namespace

Task<std::vector<ProjectGitProbeResult>> run(std::vector<ProjectGitProbe> probes, std::optional<std::string> gitPath) {
  using Results = std::vector<ProjectGitProbeResult>;
  const TaskContext context = TaskContext::current();
  const auto delivery = std::make_shared<Delivery>();
  CancelRegistration whenCancelled;
  // A std::function: a closure type has no linkage to keep in the frame.
  const std::function<void(Continuation<Results>)> start = [&probes, &gitPath, &context, &delivery,
                                                            &whenCancelled](Continuation<Results> finished) {
    whenCancelled = context.onCancel([delivery, finished] {
      const std::lock_guard guard(delivery->lock);
      delivery->open = false;
      finished.resume({});
    });
    // The job owns the probes and the path, since a cancelled caller's frame can be gone while git
    // still runs.
    coordinator().async([probes = std::move(probes), gitPath = std::move(gitPath), delivery, finished] {
      {
        const std::lock_guard guard(delivery->lock);
        if (!delivery->open) return;
      }
      Results results = runBatch(probes, gitPath);
      // Held across the resume, so a cancellation cannot slip in between the check and the answer.
      const std::lock_guard guard(delivery->lock);
      if (delivery->open) finished.resume(std::move(results));
    });
  };
  co_return co_await withContinuation<Results>(start);
}

}  // namespace vorlix::ProjectGitProbeEngine
