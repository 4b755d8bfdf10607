/*
 * Checks the configuration help lookup on chosen names, then against a scan of the key table on
 * near and random names. The result is empty for two different reasons, an unknown name or a key
 * without its own text, and the tests expect the same answer for both.
 */
#include "help/ConfigText.h"

#include <gtest/gtest.h>

#include <string>

#include "config/KeyDocs.h"
#include "config/KeyTable.h"
#include "help/TestNames.h"

namespace nimbrel::help {
namespace {

// The oracle: every key compared in turn.
std::optional<std::string_view> scanned(std::string_view name) {
  // The index doubles as the key's value, so this relies on key_names being in the order of the
  // Key enum.
  for (std::size_t i = 0; i < config::key_count; ++i) {
    if (config::key_names[i] == name) return config::keyDoc(config::Key(i));
  }
  return std::nullopt;
}

TEST(ConfigText, FindsKeysWithTheirOwnTextByExactName) {
  const struct {
    std::string_view name;
    // Whether a text is expected, not whether the key exists.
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
      // Dereferencing the key holds here because a text is returned only after the same name has
      // resolved to a key.
      EXPECT_EQ(text, config::keyDoc(*config::keyFromName(c.name)));
    }
  }
}

TEST(ConfigText, AgreesWithAScanOnNamesChangedCutOrGrown) {
  testing::forEachNearName(config::key_names, [](const std::string& name) {
    ASSERT_EQ(configText(name), scanned(name)) << "name: " << name;
  });
}

TEST(ConfigText, AgreesWithAScanOnRandomStrings) {
  testing::forEachRandomName("abcdefghijklmnopqrstuvwxyz-", 30, [](const std::string& name) {
    ASSERT_EQ(configText(name), scanned(name)) << "name: " << name;
  });
}

}  // namespace
}  // namespace nimbrel::help
