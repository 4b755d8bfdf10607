#include "base/UserCharacters.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// The cuts against the full list of ICU's characters: the ASCII fast path
// must break where ICU does ("\r\n" whole), and the break iterator run from
// either end must agree with the one run from the start.
void expectCutsAgreeWithCharacterList(const std::string& text) {
  const std::vector<std::string_view> characters = userCharacters(text);
  for (std::size_t count = 0; count <= characters.size() + 1; ++count) {
    const std::size_t taken = std::min(count, characters.size());
    std::string first, last;
    for (std::size_t at = 0; at < taken; ++at) first += characters[at];
    for (std::size_t at = characters.size() - taken; at < characters.size(); ++at) last += characters[at];
    ASSERT_EQ(firstUserCharacters(text, count), first) << text << " count " << count;
    ASSERT_EQ(lastUserCharacters(text, count), last) << text << " count " << count;
  }
}

TEST(UserCharacters, CutsAgreeWithTheCharacterListOverRandomText) {
  const std::string ascii[] = {"a", "\r", "\n", " ", "\t", "x", ":"};
  const std::string mixed[] = {"a", "\r", "\n", "é", "e\xCC\x81", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
                               "\xE2\x80\xA6", "z"};
  std::mt19937 random(161);
  for (int round = 0; round < 300; ++round) {
    const bool useAscii = round % 2 == 0;
    const std::size_t pieces = useAscii ? std::size(ascii) : std::size(mixed);
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int at = 0; at < length; ++at) text += (useAscii ? ascii : mixed)[random() % pieces];
    expectCutsAgreeWithCharacterList(text);
  }
}

// The reader's characters, fast path or not, against ICU's whole list; the
// mixed pieces put ASCII right before joined and combining characters.
TEST(UserCharacters, ReaderGivesTheCharacterListOneByOne) {
  const std::string pieces[] = {"a", "\r", "\n", " ", "e\xCC\x81", "\xCC\x81", "\xE2\x80\x8D", "\xF0\x9F\x91\xA8",
                                "\xF0\x9F\x87\xA9", "\xE2\x80\xA6", "\xFF", "\xC3", "z"};
  std::mt19937 random(233);
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 20);
    for (int at = 0; at < length; ++at) text += pieces[random() % std::size(pieces)];
    std::vector<std::string_view> read;
    UserCharacterReader reader(text);
    while (const auto character = reader.next()) read.push_back(*character);
    ASSERT_EQ(read, userCharacters(text)) << text;
    EXPECT_EQ(reader.rest(), "");
  }
}

TEST(UserCharacters, CutsKeepJoinedCharactersWhole) {
  EXPECT_EQ(firstUserCharacters("ab\r\ncd", 3), "ab\r\n");
  EXPECT_EQ(lastUserCharacters("ab\r\ncd", 3), "\r\ncd");
  EXPECT_EQ(firstUserCharacters("e\xCC\x81x", 1), "e\xCC\x81");
  EXPECT_EQ(lastUserCharacters("", 5), "");
}

TEST(UserCharacters, ControlAndFormatCharactersAreFoundAnywhereInTheText) {
  const struct {
    const char* text;
    bool control;
  } cases[] = {
      {"", false},
      {"/home/dev/src/api", false},
      {"caf\xC3\xA9 \xE2\x80\xA6", false},           // é, an ellipsis
      {"a\tb", true},                                   // Cc
      {"\x7F", true},                                   // DEL, Cc
      {"dir\xC2\x85", true},                            // NEL, Cc
      {"x\xE2\x80\x8By", true},                        // zero-width space, Cf
      {"\xE2\x80\xAEtxt.exe", true},                   // right-to-left override, Cf
      {"\xEF\xBB\xBF", true},                          // byte order mark, Cf
      {"\xE2\x80\xA8", false},                         // line separator is Zl
      {"\xFF", false},                                  // ill-formed: U+FFFD
  };
  for (const auto& test : cases) {
    EXPECT_EQ(stringContainsControlCharacter(test.text), test.control) << test.text;
  }
  EXPECT_TRUE(stringContainsControlCharacter(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace vorlix
