/*
 * Tests the option parser through the records that real actions declare, in strict and in
 * collecting mode. parseWords builds an iterator over a word list, takes the record's option table
 * and parses into the record, so a test then looks at the returned result, the record's fields
 * and, when collecting, the diagnostics. The arena is passed in because text values and
 * diagnostics live there and must outlast the call. The last test ties the option tables to the
 * help texts.
 */
#include "cli/Options.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Arena.h"
#include "cli/Action.h"
#include "cli/ActionOptions.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli {
namespace {

// Parses `words` (after the program path) into `record`; with `diagnostics`
// in collecting mode.
template <class Record>
Result<void> parseWords(Record& record, config::Arena& memory, const std::vector<const char*>& words,
                        config::DiagnosticList* diagnostics = nullptr, bool help_words_are_options = false) {
  // Stands in the program path's place, so the first of `words` has position 1 in a diagnostic.
  std::vector<const char*> all{"vorlix"};
  all.insert(all.end(), words.begin(), words.end());
  auto iterator = platform::ArgIterator::init(heapAllocator(), all);
  if (!iterator) return fail(iterator.error());
  // The table's entries point at the fields of `record`, which is how parse writes into it. It is
  // held in a local because parse takes only a span.
  const auto options = record.options();
  return args::parse(options, {.memory = memory, .diagnostics = diagnostics, .help_words_are_options = help_words_are_options},
                     std::move(*iterator));
}

struct StrictCase {
  std::vector<const char*> words;
  Result<void> expected;
  const char* why;
};

TEST(OptionsStrict, Outcomes) {
  // Strict mode stops at the first word that decides the outcome, so the two rows mixing "--help"
  // and "--bogus" differ only in order and end in different errors. "--=x" splits into an empty
  // key and a value, and fails because no option has that key.
  const StrictCase cases[] = {
      {{"+validate-config"}, {}, "the action word alone"},
      {{"+validate-config", "--config-file=a"}, {}, "a text value"},
      {{"--config-file=a", "+validate-config"}, {}, "words before the action word are read too"},
      {{"+validate-config", "+boo"}, {}, "a second plus word is passed over"},
      {{"+validate-config", "--help", "--bogus"}, fail(Error::ActionHelpRequested), "help before a bad word"},
      {{"+validate-config", "--bogus", "--help"}, fail(Error::InvalidField), "a bad word before help"},
      {{"-h", "+validate-config"}, fail(Error::ActionHelpRequested), "short help before the action word"},
      {{"+validate-config", "--config-file"}, fail(Error::ValueRequired), "text without a value"},
      {{"+validate-config", "-"}, fail(Error::InvalidField), "a word of one byte"},
      {{"+validate-config", "config-file=a"}, fail(Error::InvalidField), "no leading dashes"},
      {{"+validate-config", "-config-file=a"}, fail(Error::InvalidField), "one leading dash"},
      {{"+validate-config", "--=x"}, fail(Error::InvalidField), "an empty key names no option"},
      {{"+validate-config", "--"}, fail(Error::InvalidField), "dashes alone"},
      {{"+validate-config", ""}, fail(Error::InvalidField), "an empty word is parsed, not passed over"},
      {{"+validate-config", "--Config-file=a"}, fail(Error::InvalidField), "keys are case-sensitive"},
      {{"+validate-config", "--help=1"}, fail(Error::InvalidField), "a help word with a value is no help word"},
  };
  for (const auto& c : cases) {
    config::Arena memory;
    // A new record for each case, so no value carries over from an earlier one.
    ValidateConfigOptions record;
    EXPECT_EQ(parseWords(record, memory, c.words), c.expected) << c.why;
  }
}

// The fields are checked after failures too, since a rejected value still has an effect on a flag.
struct FlagCase {
  std::vector<const char*> words;
  Result<void> expected;
  bool docs;
  bool changes_only;
};

TEST(OptionsStrict, FlagValues) {
  // `docs` is false by default and `changes_only` true, so the pair shows that "--key=" goes back
  // to the option's own default and not simply to false. A repeated word overrides the one before
  // it: "--docs --docs=0" ends false.
  const FlagCase cases[] = {
      {{}, {}, false, true},
      {{"--docs"}, {}, true, true},
      {{"--docs=true"}, {}, true, true},
      {{"--docs=T"}, {}, true, true},
      {{"--docs=t"}, {}, true, true},
      {{"--docs=1"}, {}, true, true},
      {{"--docs", "--docs=0"}, {}, false, true},
      {{"--docs", "--docs="}, {}, false, true},
      {{"--docs=yes"}, fail(Error::InvalidValue), false, true},
      {{"--changes-only="}, {}, false, true},
      {{"--changes-only=false"}, {}, false, false},
      {{"--changes-only=F", "--changes-only="}, {}, false, true},
  };
  for (const auto& c : cases) {
    config::Arena memory;
    ShowConfigOptions record;
    std::string words;
    for (const char* word : c.words) words += std::string(word) + " ";
    EXPECT_EQ(parseWords(record, memory, c.words), c.expected) << words;
    EXPECT_EQ(record.docs.value, c.docs) << words;
    EXPECT_EQ(record.changes_only.value, c.changes_only) << words;
  }
}

TEST(OptionsStrict, TextChoiceAndNumberValues) {
  config::Arena memory;
  ValidateConfigOptions text;
  // "b=c" keeps its second "=" because only the first one separates key and value. It is 3 bytes
  // long, so index 3 below is the terminator.
  ASSERT_TRUE(parseWords(text, memory, {"--config-file=a", "--config-file=b=c"}));
  EXPECT_EQ(text.config_file.value, "b=c") << "the last one holds, split at the first =";
  EXPECT_EQ(text.config_file.value->data()[3], '\0');
  // The record still holds "b=c" from the parse before, so the empty value has to clear that as
  // well as "a".
  ASSERT_TRUE(parseWords(text, memory, {"--config-file=a", "--config-file="}));
  EXPECT_EQ(text.config_file.value, std::nullopt);

  ListThemesOptions themes;
  EXPECT_EQ(themes.color.value, 0u);
  ASSERT_TRUE(parseWords(themes, memory, {"--color=light"}));
  // The field keeps an index into the option's names: "light" is at 2, and the default is at 0.
  EXPECT_EQ(themes.color.value, 2u);
  ASSERT_TRUE(parseWords(themes, memory, {"--color="}));
  EXPECT_EQ(themes.color.value, 0u);
  EXPECT_EQ(parseWords(themes, memory, {"--color=Dark"}), fail(Error::InvalidValue));
  EXPECT_EQ(parseWords(themes, memory, {"--color"}), fail(Error::ValueRequired));

  SshCacheOptions cache;
  // 0x1e is 16 + 14 = 30.
  ASSERT_TRUE(parseWords(cache, memory, {"--expire-days=0x1e"}));
  EXPECT_EQ(cache.expire_days.value, 30u);
  ASSERT_TRUE(parseWords(cache, memory, {"--expire-days="}));
  EXPECT_EQ(cache.expire_days.value, std::nullopt);
  // 2^32 fits the 64-bit integer it is parsed into, so the refusal comes from the option's own
  // limit. "ten" below already fails as a number.
  EXPECT_EQ(parseWords(cache, memory, {"--expire-days=4294967296"}), fail(Error::InvalidValue));
  EXPECT_EQ(parseWords(cache, memory, {"--expire-days=ten"}), fail(Error::InvalidValue));
}

TEST(OptionsStrict, CodePointsInEveryBase) {
  // The first row writes 65 in each base: 4 * 16 + 1, 64 + 1 in octal and 64 + 1 in binary. The
  // others test the edges of what is accepted: 0x10ffff is the last Unicode code point, and 0xd800
  // to 0xdfff are surrogates, which stand for no character. 57343 is 0xdfff, so the range is
  // closed in decimal as well. "0x" has a prefix but no digits.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"--cp=65", 65}, {"--cp=0x41", 65}, {"--cp=0o101", 65}, {"--cp=0b1000001", 65},
      {"--cp=0x10ffff", 0x10ffff}, {"--cp=0x110000", std::nullopt}, {"--cp=0x", std::nullopt},
      {"--cp=0xd7ff", 0xd7ff},     {"--cp=0xd800", std::nullopt},   {"--cp=57343", std::nullopt},
      {"--cp=0xe000", 0xe000},
  };
  for (const auto& [word, expected] : cases) {
    config::Arena memory;
    config::DiagnosticList diagnostics(memory);
    ShowFaceOptions record;
    // With a diagnostics list a refused number does not fail the parse, so the assertion holds for
    // each case and the checks below tell the two outcomes apart: an absent value goes with
    // exactly one diagnostic.
    ASSERT_TRUE(parseWords(record, memory, {word}, &diagnostics));
    EXPECT_EQ(record.cp.value, expected) << word;
    EXPECT_EQ(diagnostics.size(), expected ? 0u : 1u) << word;
  }
}

TEST(OptionsStrict, HelpActionTakesHelpWordsAsItsFlag) {
  config::Arena memory;
  for (const char* word : {"--help", "-h"}) {
    HelpOptions record;
    // The last argument turns help words into options. Without it the parse would end with
    // ActionHelpRequested and leave the flag unset.
    EXPECT_TRUE(parseWords(record, memory, {"+help", word}, nullptr, true)) << word;
    EXPECT_TRUE(record.help.value) << word;
  }
  HelpOptions record;
  // Taking help words as options does not loosen the rest: an unknown key is still an error.
  EXPECT_EQ(parseWords(record, memory, {"+help", "--bogus"}, nullptr, true), fail(Error::InvalidField));
}

// `lines` holds the diagnostics in the order of the words, and may be filled even when an error is
// expected.
struct CollectCase {
  std::vector<const char*> words;
  Result<void> expected;
  std::vector<std::string> lines;
};

TEST(OptionsCollecting, ProblemsBecomeDiagnosticsAtTheirPositions) {
  // Positions count the action word, so the word after it is at 2. "x" has no dashes and is an
  // invalid field, while "--bogus=1" splits well and is an unknown one; "--cp=65" behind them is
  // still parsed and adds no line. An empty key leaves the key out of the line, as in "cli:1:
  // unknown field". In the last row the diagnostic from before "--help" remains, and "--style=x"
  // is not reached.
  const CollectCase cases[] = {
      {{"+show-face", "--style=fancy"},
       {},
       {"cli:2:style: invalid value \"fancy\", valid values are: regular, bold, italic, bold_italic"}},
      {{"+show-face", "--style"}, {}, {"cli:2:style: value required, valid values are: regular, bold, italic, bold_italic"}},
      {{"+show-face", "--presentation=x"}, {}, {"cli:2:presentation: invalid value \"x\", valid values are: text, emoji"}},
      {{"+show-face", "--cp=-1"}, {}, {"cli:2:cp: invalid value \"-1\""}},
      {{"+show-face", "--string"}, {}, {"cli:2:string: value required"}},
      {{"+show-face", "--bogus=1", "x", "--cp=65"}, {}, {"cli:2:bogus: unknown field", "cli:3:x: invalid field"}},
      {{"--=x", "+show-face"}, {}, {"cli:1: unknown field"}},
      {{"+show-face", "--bogus", "--help", "--style=x"}, fail(Error::ActionHelpRequested), {"cli:2:bogus: unknown field"}},
  };
  for (const auto& c : cases) {
    config::Arena memory;
    config::DiagnosticList diagnostics(memory);
    ShowFaceOptions record;
    // The second word labels a failure, so a case needs at least two words.
    EXPECT_EQ(parseWords(record, memory, c.words, &diagnostics), c.expected) << c.words[1];
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < diagnostics.size(); ++i) lines.emplace_back(diagnostics.text(i));
    EXPECT_EQ(lines, c.lines) << c.words[1];
  }
}

// Copying "abc" needs memory from an arena whose allocator fails. The same error is expected with
// and without a list, because a lack of memory is not recorded as a problem of the word.
TEST(OptionsCollecting, OutOfMemoryStopsBothModes) {
  for (const bool collecting : {false, true}) {
    testing::FailingAllocator failing(1, true);
    config::Arena memory(failing);
    config::DiagnosticList diagnostics(memory);
    ShowFaceOptions record;
    EXPECT_EQ(parseWords(record, memory, {"--string=abc"}, collecting ? &diagnostics : nullptr),
              fail(Error::OutOfMemory));
  }
}

// Keys are returned as views and `record` ends with the call, so the key texts must live outside
// the record.
template <class Record>
std::vector<std::string_view> keysOf() {
  Record record;
  std::vector<std::string_view> keys;
  for (const args::Option& option : record.options()) keys.push_back(option.key);
  return keys;
}

TEST(ActionHelp, EndsInOneLineFeedAndDocumentsEveryOption) {
  // Pairs an action with the keys of its record. An action given a record of options needs a row
  // here to have its help checked against them.
  const std::pair<Action, std::vector<std::string_view>> documented[] = {
      {Action::list_fonts, keysOf<ListFontsOptions>()},       {Action::list_keybinds, keysOf<ListKeybindsOptions>()},
      {Action::list_themes, keysOf<ListThemesOptions>()},     {Action::list_colors, keysOf<ListColorsOptions>()},
      {Action::list_actions, keysOf<ListActionsOptions>()},   {Action::ssh_cache, keysOf<SshCacheOptions>()},
      {Action::show_config, keysOf<ShowConfigOptions>()},     {Action::validate_config, keysOf<ValidateConfigOptions>()},
      {Action::show_face, keysOf<ShowFaceOptions>()},
  };
  for (const auto& [action, keys] : documented) {
    for (const std::string_view key : keys) {
      // A key counts as documented when its "--key" form occurs somewhere in the action's help.
      EXPECT_NE(actionHelp(action).find(fmt::format("--{}", key)), std::string_view::npos) << key;
    }
  }
  // Goes through the actions by number, with or without a row above, and so relies on their values
  // running from 0 to action_count - 1.
  for (std::size_t i = 0; i < action_count; ++i) {
    const std::string_view help = actionHelp(Action(i));
    EXPECT_TRUE(help.ends_with('\n') && !help.ends_with("\n\n")) << actionName(Action(i));
  }
}

}  // namespace
}  // namespace nimbrel::cli
