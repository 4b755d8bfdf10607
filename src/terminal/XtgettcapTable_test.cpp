// The capability replies against the compiled terminfo entry, read back by
// ncurses: libtinfo decodes the values, infocmp lists the names and writes
// the parameterised strings in terminfo notation.

#include "terminal/XtgettcapTable.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <map>
#include <string>

// libtinfo's reading functions, declared here: <term.h> defines a macro for
// every capability name.
extern "C" {
int setupterm(const char* term, int fd, int* error);
int tigetflag(const char* name);
int tigetnum(const char* name);
char* tigetstr(const char* name);
}

namespace nimbrel::terminal {
namespace {

constexpr const char* entry_name = "xterm-nimbrel";

std::string hexOf(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) hex += fmt::format("{:02X}", std::uint8_t(c));
  return hex;
}

std::string nameOf(std::string_view hex) {
  std::string name;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    name += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return name;
}

// Each capability of the compiled entry as infocmp lists it: the text after
// "=" or "#", empty for a boolean.
std::map<std::string, std::string> infocmpListing() {
  const std::string command = std::string("infocmp -x -1 -A '") + NIMBREL_TERMINFO_DIR + "' " + entry_name;
  FILE* const pipe = popen(command.c_str(), "r");
  std::map<std::string, std::string> caps;
  if (pipe == nullptr) return caps;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    if (text.starts_with("#") || !(text.starts_with("\t") || text.starts_with(" "))) continue;
    text = text.substr(text.find_first_not_of(" \t"));
    text = text.substr(0, text.rfind(','));
    const auto split = text.find_first_of("=#");
    caps[text.substr(0, split)] = split == std::string::npos ? "" : text.substr(split + 1);
  }
  pclose(pipe);
  return caps;
}

// The reply ncurses' reading of the entry gives for `name`.
std::string expectedReply(const std::string& name, const std::map<std::string, std::string>& listing) {
  const std::string head = "\x1bP1+r" + hexOf(name);
  const auto valued = [&](std::string_view value) { return head + "=" + hexOf(value) + "\x1b\\"; };
  if (name == "TN") return valued(entry_name);
  if (tigetflag(name.c_str()) == 1) return head + "\x1b\\";
  if (const int number = tigetnum(name.c_str()); number >= 0) return valued(std::to_string(number));
  const char* const text = tigetstr(name.c_str());
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "not in the entry";
  // A string with parameters stays in the notation infocmp writes.
  if (std::string_view(text).find('%') != std::string_view::npos) return valued(listing.at(name));
  return valued(text);
}

class XtgettcapTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TERMINFO", NIMBREL_TERMINFO_DIR, 1);
    int error = 0;
    ASSERT_EQ(setupterm(entry_name, -1, &error), 0) << error;
  }
};

TEST_F(XtgettcapTable, EveryReplyIsTheCompiledEntrysValue) {
  const std::map<std::string, std::string> listing = infocmpListing();
  ASSERT_FALSE(listing.empty());
  std::map<std::string, std::string> names_in_table;
  for (const CapabilityReply& row : capabilityReplies()) {
    const std::string name = nameOf(row.key);
    SCOPED_TRACE(name);
    EXPECT_EQ(hexOf(name), row.key);
    EXPECT_EQ(std::string(row.reply), expectedReply(name, listing));
    EXPECT_TRUE(names_in_table.emplace(name, "").second) << "twice";
  }
  // Every capability of the entry has its row, and TN besides.
  for (const auto& [name, value] : listing) EXPECT_TRUE(names_in_table.contains(name)) << name;
  EXPECT_EQ(names_in_table.size(), listing.size() + 1);
}

TEST_F(XtgettcapTable, TellingRows) {
  const std::pair<std::string, std::string> rows[] = {
      {"TN", "=787465726D2D6E696D6272656C"},                   // xterm-nimbrel
      {"colors", "=323536"},                                  // 256
      {"khome", "=1B4F48"},                                   // ESC O H, the bytes
      {"Ss", "=5C455B25703125642071"},                        // \E[%p1%d q, the notation
      {"Ms", "=5C455D35323B25703125733B25703225735C303037"},  // \E]52;%p1%s;%p2%s\007
      {"am", ""},
  };
  for (const auto& [name, value] : rows) {
    EXPECT_EQ(capabilityReply(hexOf(name)), "\x1bP1+r" + hexOf(name) + value + "\x1b\\") << name;
  }
}

TEST(XtgettcapLookup, FindsOnlyExactUpperCaseKeysOfTheTable) {
  for (const CapabilityReply& row : capabilityReplies()) EXPECT_EQ(capabilityReply(row.key), row.reply);
  // "am" in lower-case hex, "AB", "A", an odd-length key, eight letters.
  for (const std::string_view key : {"616d", "4142", "41", "616D6", "6B6B6B6B6B6B6B6B", ""}) {
    EXPECT_EQ(capabilityReply(key), std::nullopt) << key;
  }
}

}  // namespace
}  // namespace nimbrel::terminal
