#pragma once

// While alive, the process may open only `free` more descriptors: the lowest
// free descriptor number plus `free` becomes the limit. For the tests of what
// a set-up that runs out of descriptors reports and leaves open. Run them in
// a child process (ChildRun.h), so that no other thread of the test program
// meets the limit.

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>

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

}  // namespace nimbrel::testing
