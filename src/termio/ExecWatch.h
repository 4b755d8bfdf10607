#pragma once

// The io thread's two watches on its child: its exit, which is reaped,
// stops further writes and is told to the surface with the exit code and
// how long the child ran once its last output was processed; and its
// terminal's local modes, read while the surface has the focus (every
// 200 ms while output comes, every second at rest), which tell the surface
// when the child reads a password (canonical input without echo).

#include <sys/types.h>

#include "termio/ExecThreadData.h"

namespace nimbrel::termio::Exec {

// Arms the exit watch on `pid`, a child of ours.
void watchExit(ExecThreadData& data, pid_t pid) noexcept;

// Arms the next termios poll, 200 ms from the loop's now; it goes on
// while the surface has the focus.
void armTermiosPoll(ExecThreadData& data) noexcept;
bool termiosPollArmed(const ExecThreadData& data) noexcept;
// After a wakeup of the io thread: output ended the poll's rest, so the
// modes are read at once and the poll looks every 200 ms again.
void wakeTermiosPoll(ExecThreadData& data) noexcept;

// Reads the master's local modes; when they changed and the password-input
// state they give differs from the terminal's, tells the surface.
void checkTermiosMode(ExecThreadData& data) noexcept;

}  // namespace nimbrel::termio::Exec
