#pragma once

// Runs batches of git probes off the main thread: one batch at a time on a
// serial coordinator, at most four probes of a batch at once on the
// blocking pool's SCHED_BATCH workers.
//
//   const std::vector<ProjectGitProbeResult> results =
//       co_await ProjectGitProbeEngine::run(std::move(probes), gitPath);

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Task.h"
#include "projects/git/ProjectGitProbe.h"

namespace vorlix::ProjectGitProbeEngine {

// One batch's results, appended by its probes as they finish.
struct ResultBox {
  std::mutex lock;
  std::vector<ProjectGitProbeResult> results;
};

// Whether a batch's answer may still reach its caller. Closed by the
// caller's cancellation, which answers for it; the lock keeps the batch's
// own answer from reaching the main queue once that is done.
struct Delivery {
  std::mutex lock;
  bool open = true;
};

// Exactly one result per probe, in the order the probes finished; resumes
// the caller on its main queue. Cancelling the caller's context resumes it
// at once with none; a batch not begun then runs no git, and one running
// posts nothing when it ends.
Task<std::vector<ProjectGitProbeResult>> run(std::vector<ProjectGitProbe> probes, std::optional<std::string> gitPath);

}  // namespace vorlix::ProjectGitProbeEngine
