#pragma once

// A launched child's process group, and the signals that reach it: to the
// whole group for a group leader (so its own children go with it), else to
// the child alone while it runs.

#include <sys/types.h>

#include "base/process/ChildProcess.h"

namespace vorlix::ProcessRunner {

struct ChildGroup {
  pid_t pid = 0;
  bool isGroupLeader = false;

  // Right after the launch: a leader when its group is its own pid and not
  // ours. A pid below 2 is never signalled and leads nothing.
  static ChildGroup of(const ChildProcess& process);
};

// Signal 0 to the group succeeds; false for a child that leads no group.
bool groupHasMembers(const ChildGroup& group);
// The group for a leader, else the child while it runs; nothing for a pid
// below 2. True when a signal went.
bool signalChild(const ChildProcess& process, const ChildGroup& group, int signal);
// The whole group of a leader; nothing for a pid below 2 or another child.
bool signalGroup(const ChildGroup& group, int signal);
// Gone: not running, and no member left in a leader's group.
bool childAndGroupGone(const ChildProcess& process, const ChildGroup& group);

}  // namespace vorlix::ProcessRunner
