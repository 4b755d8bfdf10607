#include "base/process/ChildGroup.h"

#include <signal.h>
#include <unistd.h>

namespace vorlix::ProcessRunner {

ChildGroup ChildGroup::of(const ChildProcess& process) {
  const pid_t pid = process.pid();
  if (pid < 2) return {pid, false};
  return {pid, process.launchedGroup() == pid && process.launchedGroup() != ::getpgrp()};
}

bool groupHasMembers(const ChildGroup& group) { return group.isGroupLeader && ::kill(-group.pid, 0) == 0; }

bool signalGroup(const ChildGroup& group, int signal) {
  return group.pid >= 2 && group.isGroupLeader && ::kill(-group.pid, signal) == 0;
}

bool signalChild(const ChildProcess& process, const ChildGroup& group, int signal) {
  if (group.pid < 2) return false;
  if (group.isGroupLeader) return signalGroup(group, signal);
  return process.sendSignal(signal);
}

bool childAndGroupGone(const ChildProcess& process, const ChildGroup& group) {
  return !process.isRunning() && !groupHasMembers(group);
}

}  // namespace vorlix::ProcessRunner
