#pragma once

// While alive, the process may open only `free` more descriptors: the lowest
// free descriptor number plus `free` becomes the limit. For the tests of what
// a set-up that runs out of descriptors reports and leaves open.

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "base/Error.h"
#include "support/ChildRun.h"

namespace nimbrel::testing {

class DescriptorLimit {
 public:
  explicit DescriptorLimit(int free) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    const int lowest = ::dup(0);
    ::close(lowest);
    rlimit tight = old_;
    tight.rlim_cur = rlim_t(lowest + free);
    ::setrlimit(RLIMIT_NOFILE, &tight);
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit old_;
};

// How many descriptors the process has open, as /proc/self/fd lists them
// (the listing's own included, the same each time).
inline std::size_t openDescriptors() {
  DIR* const listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return 0;
  std::size_t count = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(listing);
  return count;
}

// Runs `set_up` (returning a Result) in a child process that may open only
// `free` more descriptors, and tells what it returned and how many
// descriptors it left open: "ok +2", "ProcessFdQuotaExceeded +0". In a child,
// so that no other thread of the test program meets the limit.
template <class SetUp>
std::string setUpUnderLimit(int free, const SetUp& set_up) {
  return runInChild([&] {
           const std::size_t before = openDescriptors();
           const auto result = [&] {
             const DescriptorLimit limit(free);
             return set_up();
           }();
           const std::size_t opened = openDescriptors() - before;
           std::fprintf(stderr, "%s +%zu", result ? "ok" : errorName(result.error()).data(), opened);
         })
      .error_output;
}

}  // namespace nimbrel::testing
