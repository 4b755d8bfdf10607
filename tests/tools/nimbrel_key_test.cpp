/*
 * Runs the key tool on one key event per case, described by options, and compares the bytes it
 * would send, printed as escaped text. Errors are discarded, so only output and exit status count.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "RunCommand.h"

namespace {

using Output = nimbrel::tools::testing::CommandOutput;

// The shell splits `arguments`, so quotes inside a case are for the shell.
Output run(const std::string& arguments) {
  return nimbrel::tools::testing::runCommand(std::string(NIMBREL_KEY_TOOL) + " " + arguments + " 2>/dev/null");
}

TEST(NimbrelKey, PrintsTheEncodedBytes) {
  // The doubled backslashes stand for printed ones. In "\\e[99;6u" 99 is "c" and 6 is 1 + shift 1
  // + ctrl 4. An event that sends nothing still prints its newline.
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      {"arrow_up", "\\e[A\n"},
      {"--cursor-keys ArrowUp", "\\eOA\n"},
      {"--mods ctrl --text c key_c", "\\x03\n"},
      {"--mods ctrl,shift --text C --unshifted c key_c", "\\e[99;6u\n"},
      {"--mods alt --text b --alt-esc-prefix --option-as-alt true key_b", "\\eb\n"},
      {"--mods right_alt --text b --alt-esc-prefix --option-as-alt left key_b", "b\n"},
      {"--modify-other-keys --mods shift --text A --unshifted a key_a", "\\e[27;2;65~\n"},
      {"--keypad-keys --text 5 numpad_5", "\\eOu\n"},
      {"--keypad-keys --ignore-keypad-with-numlock --text 5 numpad_5", "5\n"},
      {"--backarrow --text '\\x7f' backspace", "\\x08\n"},
      {"--kitty 1 --text '\\e' escape", "\\e[27u\n"},
      {"--kitty 2 --action release --unshifted a key_a", "\\e[97;1:3u\n"},
      {"--kitty 24 --mods shift --consumed shift --text A --unshifted U+61 key_a", "\\e[97;2;65u\n"},
      {"--action release --text a key_a", "\n"},
      {"--text 'h\\xC3\\xA9' unidentified", "h\\xC3\\xA9\n"},
  };
  for (const auto& c : cases) {
    const Output output = run(c.arguments);
    EXPECT_EQ(output.status, 0) << c.arguments;
    EXPECT_EQ(output.out, c.expected) << c.arguments;
  }
}

TEST(NimbrelKey, RefusesWhatItCannotRead) {
  // The kitty flags are five bits, so 31 is the highest value and 32 is refused.
  for (const char* arguments : {"", "no_such_key", "--mods hyper key_a", "--kitty 32 key_a", "--action hold key_a",
                                "--text '\\q' key_a", "key_a key_b", "--unshifted ab key_a"}) {
    EXPECT_EQ(run(arguments).status, 2) << arguments;
  }
}

}  // namespace
