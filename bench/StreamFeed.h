#pragma once

// Feeding a stream benchmark's workload: in 64 KiB slices, timed by the CPU
// time of the feeding thread alone, so that other work on a loaded machine
// weighs on no rate; and libvterm's screen, fed the same way, as the peer.

#include <vterm.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "Workloads.h"

namespace nimbrel::bench {

constexpr std::size_t slice_size = 64 << 10;

inline double threadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline void feedSlices(const std::string& input, auto&& feed_slice) {
  for (std::size_t at = 0; at < input.size(); at += slice_size) {
    feed_slice(std::string_view(input).substr(at, slice_size));
  }
}

// libvterm's screen, fed as ours is.
class LibvtermScreen {
 public:
  LibvtermScreen() : vt_(vterm_new(workloads::rows, workloads::cols), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    VTermScreen* screen = vterm_obtain_screen(vt_.get());
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
  }

  void feed(const std::string& input) {
    feedSlices(input, [&](std::string_view slice) { vterm_input_write(vt_.get(), slice.data(), slice.size()); });
  }

 private:
  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
};

// Standard error goes to /dev/null while this lives.
class StderrToDevNull {
 public:
  StderrToDevNull() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~StderrToDevNull() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  StderrToDevNull(const StderrToDevNull&) = delete;
  StderrToDevNull& operator=(const StderrToDevNull&) = delete;

 private:
  int saved_;
};

}  // namespace nimbrel::bench
