// pty-floor: runs a command on a pseudo-terminal of the given size and drops
// every byte it writes, read in 64 KiB reads; exits with the command's exit
// code. The time a terminal cannot beat: the kernel's part of a flood, with
// a reader that does nothing at all.
//
//   pty-floor COLS ROWS COMMAND [ARG...]

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

bool parsed(std::string_view text, unsigned short& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
  winsize size{};
  if (argc < 4 || !parsed(argv[1], size.ws_col) || !parsed(argv[2], size.ws_row)) {
    std::fputs("usage: pty-floor COLS ROWS COMMAND [ARG...]\n", stderr);
    return 2;
  }
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("pty-floor: forkpty");
    return 1;
  }
  if (child == 0) {
    ::execvp(argv[3], argv + 3);
    std::perror("pty-floor: exec");
    ::_exit(127);
  }
  static std::array<char, 64 << 10> dropped;
  // The child's end closing gives EIO.
  while (::read(master, dropped.data(), dropped.size()) > 0) {
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
