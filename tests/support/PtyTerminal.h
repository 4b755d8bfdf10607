#pragma once

// For tests: runs test code in a child process whose controlling terminal
// is a fresh pseudo-terminal, and plays the terminal on the other side:
// the parent reads what the child writes and answers by script. The
// child's standard input and output are /dev/null, so what it draws
// reaches the terminal only through /dev/tty.
//
//   PtyTerminal terminal({24, 80});
//   terminal.start([] { ...; return 0; });
//   terminal.answer({{"\x1b[c", "\x1b[?62c"}});
//   EXPECT_EQ(terminal.finish(), 0);

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::testing {

class PtyTerminal {
 public:
  struct Size {
    std::uint16_t rows;
    std::uint16_t cols;
  };

  // One step of a script: once `when` has been written, type `reply`.
  struct Exchange {
    std::string when;
    std::string reply;
  };

  // 24 rows of 80 columns.
  PtyTerminal();
  explicit PtyTerminal(Size size);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Runs `body` in the child; its result is the child's exit status. A
  // child that throws or fails to set up its terminal exits with 125.
  void start(const std::function<int()>& body);

  // Everything written since the last read, up to and with the first
  // `text`; what came later waits for the next read. Empty when `text`
  // did not come within the timeout, with what did come kept.
  std::string waitFor(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // What is written until the terminal stays quiet for 200 ms.
  std::string drain();

  void type(std::string_view bytes);
  // Every exchange in order; false, at the first whose `when` never came.
  bool answer(const std::vector<Exchange>& script);

  // Sets the terminal's size, which signals SIGWINCH to the child.
  void resize(Size size);
  // The terminal's device, as a program run beside the child opens it.
  const std::string& deviceName() const { return device_name_; }

  // Closes the terminal's other side, as when a terminal window closes.
  void hangUp();

  // Waits for the child; its exit status, or 128 plus the signal that
  // ended it.
  int finish();

 private:
  int controller_ = -1;
  int terminal_ = -1;
  std::string device_name_;
  pid_t child_ = -1;
  std::string unread_;
};

// The output of `stty -g` for the terminal device: its attributes as an
// independent program reads them.
std::string sttySettings(const std::string& device);

}  // namespace nimbrel::testing
