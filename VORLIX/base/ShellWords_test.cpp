/*
 * Checks splitting and quoting in two ways: against tables of expected results, and against what
 * /bin/sh makes of the same text. For the second way each test collects script lines that set the
 * positional parameters, runs them all in one shell process through dashWords, and compares the
 * returned word lists by position. The random tests use fixed seeds, so a failing case comes back
 * on the next run with the same library.
 */
#include "base/ShellWords.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using Words = std::vector<std::string>;

// The strings are C++ literals, so one level of backslashes belongs to the compiler: "a\\nb" is
// the four characters a, backslash, n, b.
TEST(ShellWords, SplitFollowsTheShellsQuotingAndNothingElse) {
  struct Case {
    std::string text;
    Words words;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"", {}, "no text, no words"},
      {"   \t\n ", {}, "separators alone make no words"},
      {"a  b", {"a", "b"}, "a run of separators is one break"},
      {"a '' b", {"a", "", "b"}, "an empty quoted word counts"},
      {"a \"\" b", {"a", "", "b"}, "so does an empty double-quoted one"},
      {"a'b c'd", {"ab cd"}, "quoted and plain parts join into one word"},
      {"'abc", {"abc"}, "an unterminated quote keeps the rest"},
      {"\"abc def", {"abc def"}, "likewise in double quotes"},
      {"\"a\\nb\"", {"a\\nb"}, "in double quotes a backslash before n stays"},
      {"\"a\\$b\\`c\\\"d\\\\e\"", {"a$b`c\"d\\e"}, "and before $ ` \" \\ goes"},
      {"'a\\b'", {"a\\b"}, "in single quotes a backslash always stays"},
      {"a\\\nb", {"a\nb"}, "a backslash-newline outside quotes is a newline in the word"},
      {"\"a\\\nb\"", {"a\nb"}, "inside double quotes the newline stays without its backslash"},
      {"ab\\", {"ab"}, "a final backslash outside quotes is dropped"},
      {"\\", {}, "even when it is all there is"},
      {"\"ab\\", {"ab\\"}, "a final backslash in double quotes stays"},
      {"\\ x \\'", {" x", "'"}, "a backslash takes the next character as it is"},
      {"\\é", {"é"}, "a whole character, not a byte"},
      {"$HOME *.txt #c ; a|b > f", {"$HOME", "*.txt", "#c", ";", "a|b", ">", "f"}, "the rest of the grammar is text"},
      {"x\ty\nz", {"x", "y", "z"}, "tabs and newlines separate too"},
  };
  for (const Case& c : cases) EXPECT_EQ(splitShellWords(c.text), c.words) << c.why << ": " << c.text;
}

// The exact line is compared, so quotes that a shell would accept but that are not needed fail as
// well.
TEST(ShellWords, JoinQuotesAllButLettersDigitsAndSafePunctuation) {
  struct Case {
    Words words;
    std::string line;
    const char* why;
  };
  const std::vector<Case> cases = {
      {{}, "", "no words"},
      {{"git", "clone", "--depth=1", "/srv/a:b/c.git"}, "git clone --depth=1 /srv/a:b/c.git", "all safe"},
      {{"user@host", "50%", "a+b,c_d"}, "user@host 50% a+b,c_d", "the other safe punctuation"},
      {{""}, "''", "an empty argument"},
      {{"it's"}, "'it'\\''s'", "an apostrophe closes, escapes and reopens"},
      {{"a b"}, "'a b'", "a space"},
      {{"$x", "*", "~", "a\"b"}, "'$x' '*' '~' 'a\"b'", "characters the shell would read"},
      {{"héllo", "Ωμέγα", "٣", "e\u0301"}, "héllo Ωμέγα ٣ e\u0301", "letters, digits and marks of any script"},
      {{"😀", "a\u00a0b"}, "'😀' 'a\u00a0b'", "a symbol and a no-break space are not letters"},
      {{"\xff"}, "'\xff'", "a byte that is no character"},
  };
  for (const Case& c : cases) EXPECT_EQ(joinShellWords(c.words), c.line) << c.why;
}

// dash's words for each script line, which sets the positional parameters.
std::vector<Words> dashWords(const std::vector<std::string>& lines) {
  testing::TemporaryFolder folder;
  std::string script;
  // Prints the word count and then each word, all ended by a NUL, which no shell word can contain;
  // words with spaces or newlines thus come back whole. For `set -- a 'b c'` the output is 2, a, b
  // c.
  for (const std::string& line : lines) script += line + "\nprintf '%s\\0' \"$#\" \"$@\"\n";
  testing::writeFile(folder.path() / "script", script);
  const std::string command = "/bin/sh " + (folder.path() / "script").string();
  FILE* const output = ::popen(command.c_str(), "r");
  std::string bytes;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;) bytes.append(buffer, got);
  // Zero means that the shell ran to its end and its last command succeeded.
  EXPECT_EQ(::pclose(output), 0);
  std::vector<Words> all;
  std::size_t at = 0;
  // Returns the text up to the next NUL and moves `at` past it, so successive calls read
  // successive fields.
  const auto field = [&] {
    const std::size_t end = bytes.find('\0', at);
    std::string text = bytes.substr(at, end - at);
    at = end + 1;
    return text;
  };
  while (at < bytes.size()) {
    // The count field says how many fields belong to this line. A count of 0 adds an empty list,
    // which keeps the results aligned with the lines.
    Words words(std::stoul(field()));
    for (std::string& word : words) word = field();
    all.push_back(std::move(words));
  }
  return all;
}

// Written separately from the quoting under test, so that a mistake there cannot hide itself in
// the script that checks it.
std::string singleQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

#ifdef NIMBREL_SANITIZE
constexpr int random_cases = 2'000;
#else
constexpr int random_cases = 10'000;
#endif

TEST(ShellWords, JoinedWordsSplitBackAndReadTheSameInDash) {
  // Characters that are special to a shell stand beside plain ones and a two-byte letter, so short
  // words often need quoting.
  const std::vector<std::string> alphabet = {"a", "Z", "7", "é", " ", "\t", "\n", "'", "\"", "\\",
                                             "$", "*", "#", ";", "|"};
  std::mt19937 random(106);
  std::vector<Words> lists;
  std::vector<std::string> lines;
  for (int n = 0; n < random_cases; ++n) {
    // Both ranges start at zero, so lists without words and empty words turn up among the cases.
    Words words(std::uniform_int_distribution<>(0, 5)(random));
    for (std::string& word : words) {
      for (int length = std::uniform_int_distribution<>(0, 8)(random); length > 0; --length) {
        word += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
      }
    }
    const std::string joined = joinShellWords(words);
    // Stops at the first list that does not survive the round trip, before any shell is started.
    ASSERT_EQ(splitShellWords(joined), words) << joined;
    // The assignment carries the joined line literally, and eval then makes the shell parse it as
    // words. The `--` keeps a leading dash from being read as an option, and with nothing after it
    // clears the parameters, so an empty list does not see the words of the line before.
    lines.push_back("j=" + singleQuoted(joined) + "; eval \"set -- $j\"");
    lists.push_back(std::move(words));
  }
  EXPECT_EQ(dashWords(lines), lists);
}

// The paths hold characters that a shell would split, expand or match, and two of them consist of
// nothing but single quotes.
TEST(ShellWords, AQuotedPathReadsBackUnchangedInDash) {
  const std::vector<std::string> paths = {
      "/tmp/a b/script.sh", "/tmp/it's", "/tmp/say \"hi\"", "/tmp/$HOME", "/tmp/`id`", "/tmp/wow!",
      "/tmp/*", "/tmp/line\nbreak", "/tmp/caf\u00e9", "/tmp/-rf", "/usr/local/bin/my-tool.sh", "''", "'",
  };
  std::vector<std::string> lines;
  std::vector<Words> expected;
  for (const std::string& path : paths) {
    lines.push_back("set -- " + shellQuote(path));
    expected.push_back({path});
  }
  EXPECT_EQ(dashWords(lines), expected);
  EXPECT_EQ(shellQuote(""), "''");
  EXPECT_EQ(shellQuote("/usr/local/bin/my-tool.sh"), "/usr/local/bin/my-tool.sh");
  // The quoted word closes, a double-quoted single quote follows, and a new quoted part opens: it,
  // then the quote, then s.
  EXPECT_EQ(shellQuote("it's"), "'it'\"'\"'s'");
}

// A random text over letters, spaces, tabs, quotes and backslashes whose
// quotes are all closed and whose backslashes all escape something.
std::string closedText(std::mt19937& random) {
  // Gives one random character of `from` as a string, so that it can be added to a literal.
  const auto pick = [&random](std::string_view from) {
    return std::string(1, from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)]);
  };
  std::string text;
  for (int tokens = std::uniform_int_distribution<>(0, 8)(random); tokens > 0; --tokens) {
    switch (std::uniform_int_distribution<>(0, 3)(random)) {
      case 0:
        text += pick("ab \t");
        break;
      case 1:
        // Newline is left out because the two readers differ there: a shell removes a
        // backslash-newline pair, while splitShellWords keeps the newline in the word.
        text += "\\" + pick("ab \t'\"\\");
        break;
      case 2:
        text += "'";
        // Everything but the single quote may stand here, even a backslash, since nothing escapes
        // inside single quotes.
        for (int n = std::uniform_int_distribution<>(0, 4)(random); n > 0; --n) text += pick("ab \t\"\\");
        text += "'";
        break;
      default:
        text += "\"";
        for (int n = std::uniform_int_distribution<>(0, 4)(random); n > 0; --n) {
          // About one pick in three is a backslash with a partner. The plain picks leave out the
          // double quote and the backslash, so the part cannot close early or end on a lone
          // backslash that would escape its closing quote.
          text += std::uniform_int_distribution<>(0, 2)(random) == 0 ? "\\" + pick("ab \t'\"\\") : pick("ab \t'");
        }
        text += "\"";
        break;
    }
  }
  return text;
}

TEST(ShellWords, SplitGivesDashsWordsForTextsWithClosedQuotes) {
  std::mt19937 random(10604);
  std::vector<std::string> texts;
  std::vector<std::string> lines;
  for (int n = 0; n < random_cases; ++n) {
    texts.push_back(closedText(random));
    lines.push_back("set -- " + texts.back());
  }
  const std::vector<Words> dash = dashWords(lines);
  // The loop below indexes both vectors by the same number, so a shell run that lost lines must
  // end the test here.
  ASSERT_EQ(dash.size(), texts.size());
  for (std::size_t n = 0; n < texts.size(); ++n) EXPECT_EQ(splitShellWords(texts[n]), dash[n]) << texts[n];
}

}  // namespace
}  // namespace vorlix
