#include "help/ConfigText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/KeyDocs.h"
#include "config/KeyTable.h"

namespace nimbrel::help {
namespace {

// The oracle: every key compared in turn.
std::optional<std::string_view> scanned(std::string_view name) {
  for (std::size_t i = 0; i < config::key_count; ++i) {
    if (config::key_names[i] == name) return config::keyDoc(config::Key(i));
  }
  return std::nullopt;
}

TEST(ConfigText, FindsKeysWithTheirOwnTextByExactName) {
  const struct {
    std::string_view name;
    bool found;
  } cases[] = {
      {"font-family", true},       {"language", true},         {"auto-update-channel", true},
      {"class", true},             {"font-family-bold", false}, {"clipboard-write", false},
      {"font_family", false},      {"Language", false},        {"reset", false},
      {"", false},                 {"language ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = configText(c.name);
    ASSERT_EQ(text.has_value(), c.found);
    if (c.found) {
      EXPECT_EQ(text, config::keyDoc(*config::keyFromName(c.name)));
    }
  }
}

TEST(ConfigText, AgreesWithAScanOnNamesChangedCutOrGrown) {
  const char replacements[] = {'a', 'z', '-', '_', 'A', '\0', '\xff'};
  const auto check = [](const std::string& name) { ASSERT_EQ(configText(name), scanned(name)) << "name: " << name; };
  for (const std::string_view original : config::key_names) {
    const std::string name(original);
    for (std::size_t at = 0; at <= name.size(); ++at) {
      check(name.substr(0, at));
      for (const char added : replacements) check(std::string(name).insert(at, 1, added));
      if (at == name.size()) continue;
      check(std::string(name).erase(at, 1));
      for (const char replacement : replacements) {
        std::string changed = name;
        changed[at] = replacement;
        check(changed);
      }
    }
  }
}

TEST(ConfigText, AgreesWithAScanOnRandomStrings) {
  std::mt19937 random(69);
  const std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz-";
  for (int i = 0; i < 20000; ++i) {
    std::string name(std::uniform_int_distribution<std::size_t>(0, 12)(random), ' ');
    for (char& c : name) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    ASSERT_EQ(configText(name), scanned(name)) << name;
  }
}

}  // namespace
}  // namespace nimbrel::help
