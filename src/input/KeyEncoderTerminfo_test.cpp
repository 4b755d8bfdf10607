// The compiled terminfo entry against the encoder: every key string that
// ncurses reads from the entry is what the encoder sends for that key, with
// the modes a program sets with smkx (cursor and keypad application).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "input/KeyEncoder.h"
#include "input/TestKeys.h"

// libtinfo's reading functions, declared here: <term.h> defines a macro
// for every capability name ("tab", "lines"), which the key names collide with.
extern "C" {
int setupterm(const char* term, int fd, int* error);
char* tigetstr(const char* name);
}

namespace nimbrel::input::KeyEncoder {
namespace {

using namespace nimbrel::input::testing;
using enum Key;

const char* const terminfo_dir = NIMBREL_TERMINFO_DIR;

// The capability names of the compiled entry, as infocmp lists them.
std::set<std::string> capabilityNames() {
  const std::string command = std::string("infocmp -x -1 -A '") + terminfo_dir + "' xterm-nimbrel";
  FILE* const pipe = popen(command.c_str(), "r");
  std::set<std::string> names;
  if (pipe == nullptr) return names;
  char line[1024];
  bool first = true;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    if (text.starts_with("#")) continue;
    if (first) {  // the entry's names
      first = false;
      continue;
    }
    const auto start = text.find_first_not_of(" \t");
    const auto end = text.find_first_of("=#,", start);
    if (start != std::string::npos) names.insert(text.substr(start, end - start));
  }
  pclose(pipe);
  return names;
}

// What ncurses documents each key capability to be: the key and its
// modifiers. kf13-kf24 are shift+F1-F12, kf25-kf36 ctrl, kf37-kf48
// ctrl+shift, kf49-kf60 alt, kf61-kf63 alt+shift; the extended names
// kUP, kDN, kRIT, kLFT, kHOM, kEND, kIC, kDC, kPRV and kNXT carry shift
// alone, and with a digit xterm's modifier parameter (3 alt, 4 shift+alt, 5
// ctrl, 6 ctrl+shift, 7 ctrl+alt).
std::optional<KeyEvent> keyOf(const std::string& name) {
  static const std::map<std::string, KeyEvent> plain = {
      {"kcuu1", press(arrow_up)},        {"kcud1", press(arrow_down)},    {"kcuf1", press(arrow_right)},
      {"kcub1", press(arrow_left)},      {"khome", press(home)},          {"kend", press(end)},
      {"kich1", press(insert)},          {"kdch1", press(delete_)},       {"kpp", press(page_up)},
      {"knp", press(page_down)},         {"kbs", press(backspace, "\x7f")}, {"kcbt", press(tab, "\t", shift)},
      {"kent", press(numpad_enter, "\r")}, {"kri", press(arrow_up, "", shift)}, {"kind", press(arrow_down, "", shift)},
  };
  if (const auto found = plain.find(name); found != plain.end()) return found->second;

  if (name.starts_with("kf") && name.size() > 2) {
    const int n = std::stoi(name.substr(2));
    if (n < 1 || n > 63) return std::nullopt;
    static const std::uint16_t groups[] = {0, shift, ctrl, ctrl | shift, alt, alt | shift};
    return press(Key(std::size_t(f1) + (n - 1) % 12), "", groups[(n - 1) / 12]);
  }

  static const std::map<std::string, Key> modified = {
      {"kUP", arrow_up}, {"kDN", arrow_down}, {"kRIT", arrow_right}, {"kLFT", arrow_left}, {"kHOM", home},
      {"kEND", end},     {"kIC", insert},     {"kDC", delete_},      {"kPRV", page_up},     {"kNXT", page_down},
  };
  const auto digit = name.find_first_of("0123456789");
  const auto found = modified.find(name.substr(0, digit));
  if (found == modified.end()) return std::nullopt;
  if (digit == std::string::npos) return press(found->second, "", shift);
  static const std::map<char, std::uint16_t> parameters = {
      {'3', alt}, {'4', shift | alt}, {'5', ctrl}, {'6', ctrl | shift}, {'7', ctrl | alt}};
  const auto mods = parameters.find(name[digit]);
  if (mods == parameters.end() || digit + 1 != name.size()) return std::nullopt;
  return press(found->second, "", mods->second);
}

TEST(KeyEncoderTerminfo, EveryKeyStringIsTheEncodersBytes) {
  ASSERT_EQ(setenv("TERMINFO", terminfo_dir, 1), 0);
  int error = 0;
  ASSERT_EQ(setupterm("xterm-nimbrel", STDOUT_FILENO, &error), 0) << "setupterm error " << error;

  const Options smkx{.cursor_key_application = true, .keypad_key_application = true};
  // Reports the terminal makes, not keys.
  const std::set<std::string> not_keys = {"kmous", "kxIN", "kxOUT"};
  int checked = 0;
  for (const std::string& name : capabilityNames()) {
    if (!name.starts_with("k") || name == "km" || not_keys.contains(name)) continue;
    const std::optional<KeyEvent> event = keyOf(name);
    ASSERT_TRUE(event) << "a key capability with no key: " << name;
    const char* const value = tigetstr(name.c_str());
    ASSERT_TRUE(value != nullptr && value != reinterpret_cast<char*>(-1)) << name;
    EXPECT_EQ(readable(encoded(*event, smkx)), readable(value)) << name;
    ++checked;
  }
  // kf1-kf63, ten keys with six modifier sets, and fifteen plain keys.
  EXPECT_EQ(checked, 63 + 60 + 15);
}

}  // namespace
}  // namespace nimbrel::input::KeyEncoder
