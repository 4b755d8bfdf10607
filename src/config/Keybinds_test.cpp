#include "config/Keybinds.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/SetIntegrity.h"
#include "input/TestSets.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every set of the value is consistent, and the chain table names a table.
std::optional<std::string> checkIntegrity(const Keybinds& keybinds) {
  if (auto broken = input::Binding::checkIntegrity(keybinds.set())) return "root: " + *broken;
  for (const auto& table : keybinds.tables()) {
    if (auto broken = input::Binding::checkIntegrity(*table.value)) return std::string(table.key) + ": " + *broken;
  }
  if (keybinds.chainTable() && keybinds.getTable(*keybinds.chainTable()) == nullptr) {
    return "the chain table is no table";
  }
  return std::nullopt;
}

// The root's lines, then each table's as "name/" and its lines, then the chain table.
std::vector<std::string> describe(const Keybinds& keybinds) {
  std::vector<std::string> lines = input::testing::describe(keybinds.set());
  for (const auto& table : keybinds.tables()) {
    const std::string name(table.key);
    lines.push_back(name + "/");
    for (std::string& line : input::testing::describe(*table.value, name + "/")) lines.push_back(std::move(line));
  }
  if (keybinds.chainTable()) lines.push_back("chain_table=" + std::string(*keybinds.chainTable()));
  return lines;
}

struct Step {
  std::string_view entry;
  Result<void> result = {};
};

const Result<void> invalid_format = fail(Error::InvalidFormat);

TEST(Keybinds, AppliesEntrySequences) {
  const struct {
    std::string_view name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  } cases[] = {
      {"a plain binding replaces a sequence",
       {{"ctrl+a>n=new_window"}, {"ctrl+a=new_tab"}},
       {"ctrl+a=new_tab", "reverse new_tab -> ctrl+a"}},
      {"a sequence replaces a plain binding",
       {{"ctrl+a=new_window"}, {"ctrl+a>n=new_tab"}},
       {"ctrl+a>n=new_tab", "ctrl+a>reverse new_tab -> n"}},
      {"unbinding a sequence that does not exist keeps the leaf and its flags",
       {{"unconsumed:ctrl+a=new_window"}, {"ctrl+a>x=unbind"}},
       {"reverse new_window -> ctrl+a", "unconsumed:ctrl+a=new_window"}},
      {"unbinding one continuation keeps the others",
       {{"a>b=new_tab"}, {"a>c=new_window"}, {"a>b=unbind"}},
       {"a>c=new_window", "a>reverse new_window -> c"}},
      {"unbinding the last continuation removes the leader",
       {{"a>b=new_tab"}, {"a>b=unbind"}},
       {}},
      {"unbinding deep in a sequence removes every emptied leader",
       {{"a>b>c=new_tab"}, {"x=reset"}, {"a>b>c=unbind"}},
       {"reverse reset -> x", "x=reset"}},
      {"unbinding a sequence under nothing changes nothing",
       {{"x>y=unbind"}, {"a=new_tab"}, {"a>b>c=unbind"}},
       {"a=new_tab", "reverse new_tab -> a"}},
      {"chains keep the first entry's flags and leave the reverse map",
       {{"global:ctrl+a=new_window"}, {"chain=goto_split:left"}, {"chain=toggle_fullscreen"}},
       {"global:ctrl+a=new_window; goto_split:left; toggle_fullscreen"}},
      {"a chain grows past its first room",
       {{"a=reset"}, {"chain=new_tab"}, {"chain=new_window"}, {"chain=quit"}, {"chain=undo"}, {"chain=redo"}},
       {"a=reset; new_tab; new_window; quit; undo; redo"}},
      {"a chain reaches a leaf deep in a sequence",
       {{"ctrl+a>n=new_window"}, {"chain=goto_split:left"}},
       {"ctrl+a>n=new_window; goto_split:left"}},
      {"a chain reaches three levels down",
       {{"a>b>c=new_tab"}, {"chain=new_window"}},
       {"a>b>c=new_tab; new_window"}},
      {"chains need a binding before them",
       {{"a=new_tab"}, {"clear"}, {"chain=new_tab", invalid_format}},
       {}},
      {"a chain after a prefix, and a chain of unbind, fail",
       {{"a=new_tab"}, {"global:chain=new_tab", invalid_format}, {"chain=unbind", invalid_format}},
       {"a=new_tab", "reverse new_tab -> a"}},
      {"a failed entry does not move the chain parent",
       {{"a=new_tab"}, {"b=nonsense", fail(Error::InvalidAction)}, {"chain=new_window"}},
       {"a=new_tab; new_window"}},
      {"an unbind empties the chain parent",
       {{"a=new_tab"}, {"b=unbind"}, {"chain=new_window", invalid_format}},
       {"a=new_tab", "reverse new_tab -> a"}},
      {"chains follow the table of the latest binding",
       {{"foo/ctrl+a=new_window"}, {"chain=text:hello"}},
       {"chain_table=foo", "foo/", "foo/ctrl+a=new_window; text:hello"}},
      {"a root binding brings chains back to the root",
       {{"foo/ctrl+a=new_window"}, {"ctrl+b=new_tab"}, {"chain=new_window"}},
       {"ctrl+b=new_tab; new_window", "foo/", "foo/ctrl+a=new_window", "foo/reverse new_window -> ctrl+a"}},
      {"emptying a table keeps it defined",
       {{"foo/ctrl+a=new_window"}, {"foo/"}, {"foo/chain=new_tab", invalid_format}},
       {"foo/"}},
      {"table names are case-sensitive and not trimmed",
       {{"foo/a=new_tab"}, {"Foo/a=new_tab"}, {" foo/a=new_tab"}},
       {" foo/", " foo/a=new_tab", " foo/reverse new_tab -> a", "Foo/", "Foo/a=new_tab",
        "Foo/reverse new_tab -> a", "chain_table= foo", "foo/", "foo/a=new_tab", "foo/reverse new_tab -> a"}},
      {"a slash after a modifier or first is the slash key",
       {{"ctrl+/=new_tab"}, {"/=new_window"}, {"a+b/x=new_tab", invalid_format}},
       {"/=new_window", "ctrl+/=new_tab", "reverse new_tab -> ctrl+/", "reverse new_window -> /"}},
      {"prefixes are stored as written",
       {{"global:unconsumed:ctrl+a=reload_config"}, {"all:b=reset"}},
       {"all:b=reset", "global:unconsumed:ctrl+a=reload_config", "reverse reload_config -> ctrl+a",
        "reverse reset -> b"}},
      {"a prefix twice, or a global sequence, fails; a performable one does not",
       {{"unconsumed:unconsumed:a=ignore", invalid_format},
        {"global:a>b=new_tab", invalid_format},
        {"all:a>b=new_tab", invalid_format},
        {"performable:a>b=new_tab"}},
       {"a>performable:b=new_tab"}},
      {"the separator is the first '=' not followed by '=' or '+'",
       {{"==text:x"}, {"ctrl+==new_tab"}, {"=+alt=new_window"}, {"b=csi:b=c"}},
       {"alt+==new_window", "==text:x", "b=csi:b=c", "ctrl+==new_tab", "reverse csi:b=c -> b",
        "reverse new_tab -> ctrl+=", "reverse new_window -> alt+=", "reverse text:x -> ="}},
      {"the action is parsed before the triggers",
       {{"a=", invalid_format}, {"a>=new_tab", invalid_format}, {"a>=nonsense", fail(Error::InvalidAction)},
        {"a", invalid_format}, {"global:", invalid_format}, {"a>>b=new_tab", invalid_format}},
       {}},
      {"clear empties tables; CLEAR is a binding",
       {{"foo/a=new_tab"}, {"b=new_tab"}, {"clear"}, {"CLEAR", invalid_format}},
       {}},
      {"a performable binding leaves the replaced reverse entry; a plain one takes it",
       {{"a=new_tab"}, {"performable:a=new_window"}, {"b=new_window"}},
       {"b=new_window", "performable:a=new_window", "reverse new_tab -> a", "reverse new_window -> b"}},
      {"the reverse map names the trigger bound last",
       {{"a=new_tab"}, {"b=new_tab"}, {"b=unbind"}},
       {"a=new_tab", "reverse new_tab -> a"}},
      {"letter case does not make another trigger",
       {{"ctrl+A=new_tab"}, {"ctrl+a=new_window"}, {"x=new_window"}, {"ctrl+a=new_tab"}},
       {"ctrl+A=new_tab", "reverse new_tab -> ctrl+a", "reverse new_window -> x", "x=new_window"}},
      {"unbinding by the other letter case repairs the reverse map",
       {{"ctrl+A=new_tab"}, {"ctrl+a=unbind"}},
       {}},
  };
  for (const auto& c : cases) {
    Keybinds keybinds(heapAllocator());
    for (const Step& step : c.steps) {
      EXPECT_EQ(keybinds.parseCLI(step.entry), step.result) << c.name << ": " << step.entry;
      ASSERT_EQ(checkIntegrity(keybinds), std::nullopt) << c.name << ": " << step.entry;
    }
    std::vector<std::string> expected = c.expected;
    std::vector<std::string> lines = describe(keybinds);
    std::ranges::sort(expected);
    std::ranges::sort(lines);
    EXPECT_EQ(lines, expected) << c.name;
  }
}

TEST(Keybinds, AnEntryWithoutAValueIsRequired) {
  Keybinds keybinds(heapAllocator());
  EXPECT_EQ(keybinds.parseCLI(std::nullopt), fail(Error::ValueRequired));
}

TEST(Keybinds, KeepsTheEntryTextTheActionsReferTo) {
  Keybinds keybinds(heapAllocator());
  std::string entry = "a=text:hello";
  ASSERT_TRUE(keybinds.parseCLI(entry));
  entry.assign(entry.size(), 'x');
  EXPECT_THAT(describe(keybinds), ElementsAre("a=text:hello", "reverse text:hello -> a"));
}

TEST(Keybinds, ClearAndEmptyEntriesAreLogged) {
  testing::LogCapture captured;
  Keybinds keybinds(heapAllocator());
  ASSERT_TRUE(keybinds.parseCLI("clear"));
  ASSERT_TRUE(keybinds.parseCLI(""));
  EXPECT_THAT(captured.lines(), ElementsAre("info(config): config has 'keybind = clear', all keybinds cleared",
                                            "info(config): config has 'keybind =', using default keybinds"));
}

TEST(Keybinds, GetTableMatchesTheWholeName) {
  Keybinds keybinds(heapAllocator());
  ASSERT_TRUE(keybinds.parseCLI("vim/j=scroll_page_down"));
  ASSERT_NE(keybinds.getTable("vim"), nullptr);
  EXPECT_EQ(keybinds.getTable("vi"), nullptr);
  EXPECT_EQ(keybinds.getTable("Vim"), nullptr);
  EXPECT_EQ(keybinds.getTable("vim/"), nullptr);
}

// Entries that reach every allocation: entry copies, tables, nested sets,
// chain lists and their growth, map growth and replacement.
constexpr std::string_view oom_script[] = {
    "",
    "a=text:one",
    "ctrl+a>n=new_window",
    "chain=goto_split:left",
    "chain=text:two",
    "chain=new_tab",
    "chain=reset",
    "ctrl+a>n>m=new_tab",
    "b=new_tab",
    "b>c=new_window",
    "b>c=unbind",
    "super+c=reset",
    "foo/x=text:three",
    "chain=new_window",
    "foo/y>z=reset",
    "bar/",
    "foo/",
    "d=new_window",
    "chain=quit",
    "clear",
    "e=text:four",
};

TEST(Keybinds, RunningOutOfMemoryLeavesEverySetConsistent) {
  for (std::size_t fail_at = 1;; ++fail_at) {
    testing::LogCapture quiet;
    testing::FailingAllocator allocator(fail_at);
    {
      Keybinds keybinds(allocator);
      for (const std::string_view entry : oom_script) {
        const Result<void> applied = keybinds.parseCLI(entry);
        // A chain entry fails when running out of memory undid the binding before it.
        EXPECT_TRUE(applied || applied.error() == Error::OutOfMemory || applied.error() == Error::InvalidFormat)
            << fail_at << ": " << entry;
        ASSERT_EQ(checkIntegrity(keybinds), std::nullopt) << fail_at << ": " << entry;
      }
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
    if (!allocator.failed()) break;
  }
}

}  // namespace
}  // namespace nimbrel::config
