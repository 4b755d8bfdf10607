#pragma once

// The child process of a surface once the io thread has started it, and how
// it is ended: its whole process group is hung up, and the child reaped.

#include <sys/types.h>

namespace nimbrel::termio::Exec {

struct Child {
  pid_t pid = 0;
  bool started = false;
  // Its exit was already reaped.
  bool exited = false;
};

// How long killCommand waits, in rounds of 10 ms: for the child to move to a
// process group of its own, and for the group to end after SIGHUP.
struct KillBounds {
  unsigned own_group_rounds = 100;
  unsigned hangup_rounds = 50;
};

// Sends SIGHUP to the child's process group until the child can be reaped,
// logging under "io_exec". A child still in our own group after the first
// bound is signalled alone; one still running after the second is killed
// with SIGKILL and reaped. Groups 0, 1 and 3 and our own are never
// signalled. The record is cleared in every case.
void killCommand(Child& child, KillBounds bounds = {}) noexcept;

}  // namespace nimbrel::termio::Exec
