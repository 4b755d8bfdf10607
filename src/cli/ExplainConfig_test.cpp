/*
 * Checks how explain-config reads its words and which table a name is looked up in. Most tests go
 * through read, which builds an argument iterator and returns the finished request. Lookups then
 * use small fake tables, so the expected texts are fixed and one name can exist in both; a last
 * test uses the real help texts.
 */
#include "cli/ExplainConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"

namespace nimbrel::cli::explainConfig {
namespace {

using input::testing::StringWriter;

// The iterator is gone when this returns, so the request can be used afterwards only because it
// holds copies. The inserted first word takes the program name's place and does not appear in the
// request.
Result<Request> read(std::vector<const char*> words) {
  words.insert(words.begin(), "vorlix");
  platform::ArgIterator iterator = TRY(platform::ArgIterator::init(heapAllocator(), words));
  return readWords(iterator, heapAllocator());
}

// Keeps a missing text apart from an empty one, which shows as "".
std::string shown(const std::optional<AllocatedText>& text) { return text ? std::string(text->view()) : "<none>"; }

TEST(ExplainConfig, ReadsItsOwnWords) {
  struct Case {
    std::vector<const char*> words;
    std::string word, option, keybind;
    bool no_pager;
    std::string_view why;
  };
  // Later words replace earlier ones of the same kind: "a", "b" leaves "b". The three kinds are
  // kept separately and do not displace one another.
  const Case cases[] = {
      {{"+explain-config", "font-size"}, "font-size", "<none>", "<none>", false, "a plain word"},
      {{"a", "b"}, "b", "<none>", "<none>", false, "the last plain word"},
      {{""}, "", "<none>", "<none>", false, "an empty word is a plain word"},
      {{"--option=x", "--option=font-size"}, "<none>", "font-size", "<none>", false, "the last option"},
      {{"--option="}, "<none>", "", "<none>", false, "an empty option"},
      {{"--keybind=quit", "--no-pager"}, "<none>", "<none>", "quit", true, "keybind and no pager"},
      {{"--verbose", "-", "--option", "--no-pager=1", "-x"}, "<none>", "<none>", "<none>", false,
       "other words beginning with - are passed over"},
      {{"+show-config", "+x"}, "<none>", "<none>", "<none>", false, "words beginning with + are passed over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Result<Request> request = read(c.words);
    ASSERT_TRUE(request);
    EXPECT_EQ(shown(request->word), c.word);
    EXPECT_EQ(shown(request->option), c.option);
    EXPECT_EQ(shown(request->keybind), c.keybind);
    EXPECT_EQ(request->no_pager, c.no_pager);
  }
  // Help is asked for even after a plain word, and whatever follows it is not read.
  for (const char* help : {"-h", "--help"}) {
    EXPECT_EQ(read({"quit", help, "--option=x"}), fail(Error::ActionHelpRequested)) << help;
  }
}

// Tables in which "both" names an option and an action.
std::optional<std::string_view> fakeOption(std::string_view name) noexcept {
  if (name == "both" || name == "font-size") return "option text";
  return std::nullopt;
}
std::optional<std::string_view> fakeAction(std::string_view name) noexcept {
  if (name == "both" || name == "quit") return "action text";
  return std::nullopt;
}
// "both" tells the tables apart: the text that comes back shows which was asked first.
constexpr Lookups fakes{fakeOption, fakeAction};

TEST(ExplainConfig, TheKindOfNameChoosesWhereItIsLookedUp) {
  struct Case {
    std::vector<const char*> words;
    std::uint8_t status;
    std::string out;
  };
  // A keybind outranks an option, and an option outranks a plain word, wherever they stand. An
  // option that was given but is empty still counts, so "--option=" with "quit" looks up the empty
  // name and fails. A name of the wrong kind is unknown, with no second try in the other table.
  const Case cases[] = {
      {{"both"}, 0, "option text\n"},
      {{"font-size"}, 0, "option text\n"},
      {{"quit"}, 0, "action text\n"},
      {{"--keybind=both"}, 0, "action text\n"},
      {{"--keybind=font-size"}, 1, "Unknown: 'font-size'.\n"},
      {{"--option=quit"}, 1, "Unknown: 'quit'.\n"},
      {{"quit", "--option=font-size"}, 0, "option text\n"},
      {{"--option=", "quit"}, 1, "Unknown: ''.\n"},
      {{"--option=quit", "--keybind=quit"}, 0, "action text\n"},
      {{"none"}, 1, "Unknown: 'none'.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const Result<Request> request = read(c.words);
    ASSERT_TRUE(request);
    const std::optional<std::string_view> name = nameToExplain(*request);
    ASSERT_TRUE(name);
    StringWriter out;
    EXPECT_EQ(explain(*request, *name, fakes, out), c.status);
    EXPECT_EQ(out.text, c.out);
  }
  // The request is a temporary, so the view would dangle after this statement; only its absence is
  // tested.
  EXPECT_FALSE(nameToExplain(read({"--verbose"}).value()));
}

TEST(ExplainConfig, TheRealTablesHoldKeysAndActions) {
  // The request only tells explain that this is a plain word, so "quit" is tried as a key first
  // and then found among the actions.
  const Result<Request> request = read({"quit"});
  StringWriter out;
  EXPECT_EQ(explain(*request, "quit", helpTexts(), out), 0);
  EXPECT_EQ(out.text, "Quit Nimbrel.\n");
  // This writer gives out before the whole text is written, and explain must pass on that error
  // instead of a status.
  input::testing::ShortWriter refusing(3);
  EXPECT_EQ(explain(*request, "quit", helpTexts(), refusing), fail(Error::WriteFailed));
}

}  // namespace
}  // namespace nimbrel::cli::explainConfig
