#include "bridge/FrameQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

// A frame given back: its generation and the fence it went with (0: none).
struct Release {
  std::uint64_t generation;
  std::uintptr_t fence;

  friend bool operator==(const Release&, const Release&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Release& r) {
    return out << "{" << r.generation << ", fence " << r.fence << "}";
  }
};

std::vector<Release> released;

void recordRelease(void* token, void* fence) {
  released.push_back(Release{reinterpret_cast<std::uintptr_t>(token), reinterpret_cast<std::uintptr_t>(fence)});
}

PresentedFrame frame(std::uint64_t generation) {
  PresentedFrame presented;
  presented.generation = generation;
  presented.texture = static_cast<std::uint32_t>(generation);
  presented.release = recordRelease;
  presented.token = reinterpret_cast<void*>(generation);
  return presented;
}

// Runs the steps, each one of "present G", "paint F" (a whole paint whose
// fence is F when the queue wants one), "begin" (a paint that never ends)
// and "detach". The generation each paint drew is noted in `drawn`, 0 for
// none.
std::vector<Release> run(const std::string& steps, std::vector<std::uint64_t>* drawn = nullptr) {
  released.clear();
  {
    FrameQueue queue;
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
      std::uintptr_t value = 0;
      if (step == "present" || step == "paint") in >> value;
      if (step == "present") queue.present(frame(value));
      if (step == "paint" || step == "begin") {
        const PresentedFrame* painted = queue.beginPaint();
        if (drawn != nullptr) drawn->push_back(painted != nullptr ? painted->generation : 0);
      }
      if (step == "paint") queue.endPaint(queue.awaitsFence() ? reinterpret_cast<void*>(value) : nullptr);
      if (step == "detach") queue.detach();
    }
    // The queue goes with the canvas: whatever it still holds goes back.
  }
  return released;
}

TEST(FrameQueue, GivesFramesBackAsPaintsAndPresentsRetireThem) {
  struct Case {
    const char* steps;
    std::vector<Release> releases;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"present 1 paint 100 detach", {{1, 0}}, "the first paint retires nothing; detaching gives back the shown frame"},
      {"present 1 paint 100 present 2 paint 200", {{1, 200}, {2, 0}},
       "a paint gives the frame shown before it back with its own fence"},
      {"present 1 present 2", {{1, 0}, {2, 0}}, "a replaced pending frame goes back at once, never drawn"},
      {"present 1 paint 100 present 2 present 3 paint 300", {{2, 0}, {1, 300}, {3, 0}},
       "only the shown frame waits for a fence; the replaced pending one does not"},
      {"present 1 paint 100 paint 200 paint 300", {{1, 0}}, "repainting the shown frame retires nothing"},
      {"present 1 paint 100 present 2 detach", {{1, 0}, {2, 0}}, "detaching gives back the shown and the pending frame"},
      {"present 1 paint 100 present 2 begin detach", {{1, 0}, {2, 0}},
       "detaching during a paint gives back the retired frame too"},
      {"present 1 paint 100 present 2 begin present 3 begin", {{1, 0}, {2, 0}, {3, 0}},
       "a paint that never ended gives its retired frame back, unfenced, at the next"},
      {"detach present 1 detach", {{1, 0}}, "a detached queue holds frames again when presented"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.releases) << c.steps << ": " << c.why;
}

TEST(FrameQueue, APaintDrawsThePendingFrameElseTheShownOne) {
  std::vector<std::uint64_t> drawn;
  run("paint 1 present 1 paint 2 paint 3 present 2 present 3 paint 4", &drawn);
  EXPECT_EQ(drawn, (std::vector<std::uint64_t>{0, 1, 1, 3}));
}

}  // namespace
}  // namespace vorlix
