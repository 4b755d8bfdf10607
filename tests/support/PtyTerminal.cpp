/*
 * Plays a terminal for a forked child: the parent holds the controller side, and the child takes
 * the other side as its controlling terminal. Output read from the controller gathers in one
 * buffer, which both reading methods consume, so bytes that arrive early wait for the next read. A
 * test starts the child, exchanges text with it, then collects its exit status; the destructor
 * kills a child that was not collected.
 */
#include "PtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace nimbrel::testing {

PtyTerminal::PtyTerminal() : PtyTerminal(Size{24, 80}) {}

PtyTerminal::PtyTerminal(Size size) {
  winsize window{size.rows, size.cols, 0, 0};
  char name[256];
  if (::openpty(&controller_, &terminal_, name, nullptr, &window) != 0) throw std::runtime_error("openpty failed");
  device_name_ = name;
}

PtyTerminal::~PtyTerminal() {
  // Killed before waiting, so that a child still blocked on the terminal cannot stall the
  // destructor.
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    finish();
  }
  if (controller_ >= 0) ::close(controller_);
  if (terminal_ >= 0) ::close(terminal_);
}

void PtyTerminal::start(const std::function<int()>& body) {
  child_ = ::fork();
  // The parent keeps the child's end open too: what the child wrote just
  // before it ended is then still read, not lost to a hang-up.
  if (child_ != 0) return;
  // Stays in force when any step of the set-up below fails.
  int status = 125;
  try {
    const int null = ::open("/dev/null", O_RDWR);
    // The order matters: only a session leader can take a controlling terminal, so setsid comes
    // before TIOCSCTTY.
    if (::setsid() >= 0 && ::ioctl(terminal_, TIOCSCTTY, 0) == 0 && null >= 0 &&
        ::dup2(null, STDIN_FILENO) >= 0 && ::dup2(null, STDOUT_FILENO) >= 0) {
      ::close(controller_);
      ::close(terminal_);
      ::close(null);
      status = body();
    }
  } catch (...) {
    status = 125;
  }
  ::_exit(status);
}

std::string PtyTerminal::waitFor(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The buffer is searched before the deadline is checked, so text already read is found even
    // with a timeout of zero. With "abcXYZ" waiting, asking for "bc" returns "abc" and leaves
    // "XYZ".
    if (const std::size_t at = unread_.find(text); at != std::string::npos) {
      std::string read = unread_.substr(0, at + text.size());
      unread_.erase(0, at + text.size());
      return read;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{controller_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the deadline check above decides
    // whether to give up.
    if (::poll(&ready, 1, int(left.count())) <= 0) continue;
    char chunk[4096];
    const ssize_t got = ::read(controller_, chunk, sizeof chunk);
    if (got <= 0) return {};
    unread_.append(chunk, std::size_t(got));
  }
}

std::string PtyTerminal::drain() {
  char chunk[4096];
  pollfd ready{controller_, POLLIN, 0};
  while (::poll(&ready, 1, 200) == 1 && (ready.revents & POLLIN) != 0) {
    const ssize_t got = ::read(controller_, chunk, sizeof chunk);
    if (got <= 0) break;
    unread_.append(chunk, std::size_t(got));
  }
  // Includes what an earlier waitFor left behind, and empties the buffer.
  return std::exchange(unread_, {});
}

void PtyTerminal::type(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes, so the rest is sent in further rounds; an error
    // ends the typing silently.
    const ssize_t put = ::write(controller_, bytes.data(), bytes.size());
    if (put <= 0) return;
    bytes.remove_prefix(std::size_t(put));
  }
}

bool PtyTerminal::answer(const std::vector<Exchange>& script) {
  for (const Exchange& step : script) {
    // An empty result means the text never came, so `when` must not be empty itself.
    if (waitFor(step.when).empty()) return false;
    type(step.reply);
  }
  return true;
}

void PtyTerminal::resize(Size size) {
  const winsize window{size.rows, size.cols, 0, 0};
  ::ioctl(controller_, TIOCSWINSZ, &window);
}

void PtyTerminal::hangUp() {
  ::close(controller_);
  // Keeps the destructor from closing a descriptor number that may since have been reused.
  controller_ = -1;
}

int PtyTerminal::finish() {
  if (child_ <= 0) return -1;
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  // Forgets the collected child, so the destructor does not signal its old process number and a
  // second call returns -1.
  child_ = -1;
  // A child ended by SIGKILL, signal 9, gives 137.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string sttySettings(const std::string& device) {
  const std::string command = "stty -g -F " + device;
  FILE* const output = ::popen(command.c_str(), "r");
  if (output == nullptr) return "<stty failed>";
  std::string text;
  char chunk[512];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, output)) text.append(chunk, got);
  // Output counts only when the command succeeded; otherwise the marker text is returned.
  return ::pclose(output) == 0 ? text : "<stty failed>";
}

}  // namespace nimbrel::testing
